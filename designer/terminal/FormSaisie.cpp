/*
 * Edits the input settings of one screen: minimum length, secret entry, scanning and read counts,
 * key lock, barcode families, clearing, beeps, inverse text and Shift or point use. Remplit must
 * come first. It records the screen and loads its MonActivationSaisie settings into the controls.
 * The click handlers keep the dependent controls consistent with each other, and the spinner and
 * Text1 mirror each other. Command1_Click writes the controls back into the recorded screen, tells
 * the main window and hides. Command2_Click only hides.
 */
#include "FormSaisie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "QtTexte.h"
#include "UtilitairesFenetre.h"
#include "UtilitairesTexte.h"
#include "ecran/Texte.h"
#include "ecran/cEcran.h"
#include "platform/text/BasicNumbers.h"

namespace {
// The number a text starts with, rounded halves to even and kept within [bas, haut].
long nombre(const QString& texte, long bas, long haut)
{
    // A text that is not a number fails the first test and gives bas. With bas 0 and haut 64,
    // "7.5" gives 8, "6.5" gives 6 and "300" gives 64.
    const double v = ravlin::text::roundHalfEven(ravlin::text::val(CP(texte)));
    if (!(v >= static_cast<double>(bas)))
        return bas;
    if (v > static_cast<double>(haut))
        return haut;
    return static_cast<long>(v);
}

QString signe(long n)
{
    // Non-negative numbers get a leading space: 5 gives " 5" and -3 gives "-3".
    return n >= 0 ? " " + QString::number(n) : QString::number(n);
}

Qt::CheckState etatCase(int valeur)
{
    // 0 is unchecked, 2 is partly checked and any other value is checked; valeurCase maps back to
    // 0, 2 and 1.
    return valeur == 0 ? Qt::Unchecked : valeur == 2 ? Qt::PartiallyChecked : Qt::Checked;
}

int valeurCase(const QCheckBox* c)
{
    return c->checkState() == Qt::Unchecked ? 0 : c->checkState() == Qt::PartiallyChecked ? 2 : 1;
}
}

FormSaisie::FormSaisie(EtatGenerateur& etat, LiensSaisie liens, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), etat_(etat),
      liens_(std::move(liens))
{
    creeControles();
    connect(CheckScan, &QCheckBox::toggled, this, [this] { CheckScan_Click(); });
    connect(ComboNbLecture, &QComboBox::editTextChanged, this, [this] { ComboNbLecture_Change(); });
    connect(ComboNbLecture, &QComboBox::activated, this, [this] { ComboNbLecture_Change(); });
    connect(Option2, &QCheckBox::toggled, this, [this] { Option2_Click(); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) { if (on) Option3_Click(); });
    connect(Option4, &QRadioButton::toggled, this, [this](bool on) { if (on) Option4_Click(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Text1->installEventFilter(this);
    Form_Load();
}

// The barcode arrays have empty slots, which are skipped; Option8 is always first.
std::vector<QCheckBox*> FormSaisie::casesCodesBarres() const
{
    std::vector<QCheckBox*> cases{Option8};
    for (const auto* t : {&Check2, &Check3, &Check4, &Check5})
        for (QCheckBox* c : *t)
            if (c)
                cases.push_back(c);
    return cases;
}

void FormSaisie::optionsTouches(bool actives)
{
    for (QRadioButton* o : OptionTouche)
        o->setEnabled(actives);
}

void FormSaisie::Form_Load()
{
    const TexteLangue& t = etat_.Texte;
    setWindowTitle(Q(t(134)));
    // A loaded dialog starts its spinner at 1, so that filling it shows the minimum as a fresh
    // one does (" 5", but "1").
    {
        const QSignalBlocker silence(VScroll1);
        VScroll1->setValue(1);
    }
    const std::pair<QWidget*, int> legendes[] = {
        {Frame3, 135}, {Check1, 136}, {CheckScan, 137}, {CheckBlocageClavier, 138}, {Option1, 139},
        {Option2, 140}, {Option3, 141}, {Option4, 142}, {Option5, 277}, {Option6, 278}, {Option7, 279},
        {Option8, 280}, {Label1, 143}, {CheckClearScreen, 164}, {LabelBeep, 168}, {CheckInvert, 265},
        {Command2, 325}, {Frame2, 145}, {Frame5, 146}, {Check2[2], 151}, {Check2[4], 152}, {Check3[6], 153},
        {LabelNbLecture, 328},
    };
    // Group boxes get a title and buttons or labels get text; a widget of any other type keeps its
    // legend.
    for (const auto& [w, n] : legendes) {
        if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(Q(t(n)));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(Q(t(n)));
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(Q(t(n)));
    }
    for (QCheckBox* c : Check5)
        if (c)
            c->setText(Q(t(144)));
    // Options 0–8 read "F 1" to "F 9" because of signe's space, options 9–12 take texts 147–150,
    // and option 13 reads "ESC".
    for (int k = 0; k < 14; ++k) {
        QString legende;
        if (k <= 8)
            legende = "F" + signe(k + 1);
        else if (k <= 12)
            legende = Q(t(147 + k - 9));
        else
            legende = "ESC";
        OptionTouche[static_cast<size_t>(k)]->setText(legende);
    }
    // The hidden next-screen list keeps a position for every screen number, 0 included, so a
    // stored value is never asked for beyond its end.
    ComboSaisieInterne->clear();
    for (int i = 0; i <= EtatGenerateur::kEcrans; ++i)
        ComboSaisieInterne->addItem(QString::number(i));
    ComboSaisieInterne->setCurrentIndex(-1);
    ComboBeep->clear();
    for (int i = 0; i <= 9; ++i)
        ComboBeep->addItem(QString::number(i));
    ComboNbLecture->clear();
    // Models 4 and above start with 0 beeps, inverse text enabled and a single read count; models
    // 1–3 start with 1 beep and counts 1 to 4.
    if (etat_.iModele >= 4) {
        ComboBeep->setEditText("0");
        CheckInvert->setEnabled(true);
        ComboNbLecture->addItem("1");
    } else {
        ComboBeep->setEditText("1");
        ComboNbLecture->addItems({"1", "2", "3", "4"});
    }
    ComboNbLecture->setEditText("1");
    Option2->setEnabled(false);
}

void FormSaisie::Remplit(int iEcran)
{
    // Command1_Click writes back into this screen, even if the current screen changes meanwhile.
    ecran_ = iEcran;
    cEcran& e = etat_.Ecran(iEcran);
    auto& m = *e.MonActivationSaisie();

    Text1->setText(QString::number(m.iMinimum));
    // The spinner is not silenced here, so a change of value rewrites Text1 through
    // VScroll1_Change: a minimum of 5 shows as " 5".
    VScroll1->setValue(static_cast<int>(nombre(Text1->text(), 0, 64)));
    optionsTouches(false);
    // A refill of the open dialog must not carry the last screen's next screen over.
    ComboSaisieInterne->setCurrentIndex(-1);
    // Rapid input selects Option3. A next screen above 0 selects Option4 and picks it in the list,
    // or picks nothing if it is beyond the list. Otherwise no option is set here.
    if (m.iSaisieMasseRapide > 0) {
        Option3->setChecked(true);
    } else if (m.lEcranSuivantSaisieInterne > 0) {
        Option4->setChecked(true);
        ComboSaisieInterne->setCurrentIndex(m.lEcranSuivantSaisieInterne < ComboSaisieInterne->count()
                                                ? m.lEcranSuivantSaisieInterne
                                                : -1);
    }
    Check1->setChecked(m.iSecret == 1);
    // iLaser 0 means scanning is off and the barcode boxes are disabled. CheckScan's toggled
    // signal runs CheckScan_Click whenever its state changes.
    if (m.iLaser > 0) {
        CheckScan->setChecked(false);
    } else {
        CheckScan->setChecked(true);
        for (QCheckBox* c : casesCodesBarres())
            c->setEnabled(false);
    }
    Option8->setChecked(m.iLaser > 1);
    ComboNbLecture->clear();
    // iLaser above 1 holds the read count plus one, so 3 ticks Option8 and shows a count of 2.
    if (m.iLaser > 1) {
        ComboNbLecture->setEnabled(true);
        ComboNbLecture->setEditText(signe(m.iLaser - 1));
    } else {
        ComboNbLecture->setEnabled(false);
        ComboNbLecture->setEditText("1");
    }
    const QString compte = m.iLaser > 1 ? QString::number(m.iLaser - 1) : QString("1");
    // The model branch replaces the count list and text set just above. Models 1–3 always enable
    // the count, while models 4 and above keep the enabled state chosen above.
    if (etat_.iModele < 4) {
        ComboBeep->setEditText("1");
        CheckInvert->setEnabled(false);
        ComboNbLecture->setEnabled(true);
        ComboNbLecture->clear();
        ComboNbLecture->addItems({"1", "2", "3", "4"});
        ComboNbLecture->setEditText(compte);
    } else {
        ComboBeep->setEditText("0");
        CheckInvert->setEnabled(true);
        ComboNbLecture->clear();
        ComboNbLecture->addItem("1");
        ComboNbLecture->setEditText(compte);
    }
    // Key lock is shown ticked for any lClavier other than 1.
    CheckBlocageClavier->setChecked(m.lClavier != 1);
    for (int bit = 0; bit <= 6; ++bit) {
        // Bit 5 is skipped because Command1_Click always sets it (every byte starts at 32); it is
        // not a box.
        if (bit == 5)
            continue;
        const std::pair<std::array<QCheckBox*, 7>*, uint8_t> octets[] = {
            {&Check2, m.lCodesBarresPossible1}, {&Check3, m.lCodesBarresPossible2},
            {&Check4, m.lCodesBarresPossible3}, {&Check5, m.lCodesBarresPossible4}};
        for (const auto& [tableau, octet] : octets)
            if (QCheckBox* c = (*tableau)[static_cast<size_t>(bit)])
                c->setChecked((octet >> bit) & 1);
    }
    // Stored values out of range are clamped first, so 5 shows as partly checked and -1 as
    // unchecked.
    CheckClearScreen->setCheckState(etatCase(std::clamp<int>(e.iEffacement, 0, 2)));
    ComboBeep->setEditText(signe(e.lBeep));
    CheckInvert->setEnabled(etat_.iModele >= 4);
    CheckInvert->setCheckState(etatCase(std::clamp<int>(m.lTypeTexte, 0, 2)));
    // Any other Shift and point pair, such as Shift 1 with point 0, is rewritten in the screen's
    // data as 1 and 1, not just in the dialog.
    if (m.iShift == 1 && m.iPoint == 1) {
        Option5->setChecked(true);
    } else if (m.iShift == 0 && m.iPoint == 1) {
        Option6->setChecked(true);
    } else if (m.iShift == 0 && m.iPoint == 0) {
        Option7->setChecked(true);
    } else {
        m.iShift = 1;
        m.iPoint = 1;
        Option5->setChecked(true);
    }
}

void FormSaisie::CheckScan_Click()
{
    // The barcode boxes are usable only while scanning is off.
    const bool actives = !CheckScan->isChecked();
    for (QCheckBox* c : casesCodesBarres())
        c->setEnabled(actives);
}

void FormSaisie::ComboNbLecture_Change()
{
    // A read count above 1 ticks Option8; a count of 1 or less leaves it as it is.
    if (nombre(ComboNbLecture->currentText(), -1, 1000000) > 1)
        Option8->setChecked(true);
}

void FormSaisie::Option2_Click()
{
    // Option2 is a check box; it alone turns the key options on, and it clears inverse text and
    // the internal next screen.
    optionsTouches(Option2->isChecked());
    CheckInvert->setChecked(false);
    ComboSaisieInterne->setEnabled(false);
    ComboSaisieInterne->setCurrentIndex(-1);
}

void FormSaisie::Option1_Click()
{
    optionsTouches(false);
    ComboSaisieInterne->setEnabled(false);
    ComboSaisieInterne->setCurrentIndex(-1);
}

void FormSaisie::Option3_Click()
{
    optionsTouches(false);
    CheckInvert->setChecked(false);
    ComboSaisieInterne->setEnabled(false);
    ComboSaisieInterne->setCurrentIndex(-1);
}

void FormSaisie::Option4_Click()
{
    optionsTouches(false);
    // The internal next-screen list is enabled only with Option4; the other choices disable and
    // clear it.
    ComboSaisieInterne->setEnabled(true);
}

void FormSaisie::Text1_KeyPress(int& code)
{
    // A code that FiltreTouche sets to 0 is dropped by eventFilter.
    FiltreTouche(code, true, false, 8);
}

void FormSaisie::Text1_Validate()
{
    // A blank box becomes "0" and anything above 64 becomes "64". Then the spinner follows, and
    // when its value changes it rewrites the text with signe's spacing.
    if (ravlin::ecran::SupprimeEspaces(CP(Text1->text())).empty())
        Text1->setText("0");
    if (nombre(Text1->text(), 0, 1000) > 64)
        Text1->setText("64");
    VScroll1->setValue(static_cast<int>(nombre(Text1->text(), 0, 64)));
}

void FormSaisie::VScroll1_Change()
{
    Text1->setText(signe(VScroll1->value()));
}

void FormSaisie::Command1_Click()
{
    // When iFermeture is 1 nothing is stored and the dialog stays as it is.
    if (etat_.iFermeture == 1)
        return;
    Text1_Validate();
    // The screen the dialog was filled from, whichever is current now.
    cEcran& e = etat_.Ecran(ecran_);
    auto& m = *e.MonActivationSaisie();
    m.iMinimum = static_cast<int16_t>(nombre(Text1->text(), 0, 64));
    m.iSaisieMasseStandard = 0;
    m.iSaisieMasseRapide = 0;
    // With no next screen picked, the index is -1, which is stored as 0.
    m.lEcranSuivantSaisieInterne = std::max(0, ComboSaisieInterne->currentIndex());
    m.iSecret = Check1->isChecked() ? 1 : 0;
    if (CheckScan->isChecked()) {
        m.iLaser = 0;
    } else {
        m.iLaser = 1;
        if (Option8->isChecked())
            m.iLaser = static_cast<int16_t>(nombre(ComboNbLecture->currentText(), -1, 32766) + 1);
    }
    m.lClavier = CheckBlocageClavier->isChecked() ? 0 : 1;
    // Bit 5 is always set by the starting 32: with boxes 0 and 2 ticked, the byte is 32 + 1 + 4 =
    // 37.
    auto octet = [](const std::array<QCheckBox*, 7>& cases) {
        int v = 32;
        for (int bit = 0; bit <= 6; ++bit)
            if (cases[static_cast<size_t>(bit)] && cases[static_cast<size_t>(bit)]->isChecked())
                v += 1 << bit;
        return static_cast<uint8_t>(v);
    };
    m.lCodesBarresPossible1 = octet(Check2);
    m.lCodesBarresPossible2 = octet(Check3);
    m.lCodesBarresPossible3 = octet(Check4);
    m.lCodesBarresPossible4 = octet(Check5);
    e.iEffacement = static_cast<int16_t>(valeurCase(CheckClearScreen));
    const long bips = nombre(ComboBeep->currentText(), -1, 10);
    // Beep counts outside 0–9 are stored as 1: "12" is kept to 10 by nombre and then becomes 1.
    e.lBeep = bips < 0 || bips > 9 ? 1 : static_cast<int32_t>(bips);
    m.lFont = 0;
    // Inverse text is stored only for models above 3; models 1–3 always get 0.
    m.lTypeTexte = etat_.iModele > 3 ? static_cast<int16_t>(valeurCase(CheckInvert)) : 0;
    // Option5, or no option at all, stores Shift 1 and point 1, the same pair Remplit falls back
    // to.
    if (Option6->isChecked()) {
        m.iShift = 0;
        m.iPoint = 1;
    } else if (Option7->isChecked()) {
        m.iShift = 0;
        m.iPoint = 0;
    } else {
        m.iShift = 1;
        m.iPoint = 1;
    }
    if (liens_.edition)
        liens_.edition();
    if (liens_.desactiveValider)
        liens_.desactiveValider();
    hide();
}

// Cancel stores nothing, but still disables "Valider" in the main window.
void FormSaisie::Command2_Click()
{
    if (liens_.desactiveValider)
        liens_.desactiveValider();
    hide();
}

bool FormSaisie::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == Text1 && event->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(event);
        // Backspace is given code 8. A key with no text gets -1 and, like DEL (127), bypasses the
        // filter; other keys give their first character.
        int code = touche->key() == Qt::Key_Backspace ? 8 : touche->text().isEmpty() ? -1 : touche->text().at(0).unicode();
        if (code >= 0 && code != 127) {
            // Tab and Backtab pass untouched, so they move the focus and cause the FocusOut
            // validation below.
            const bool navigation = touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab;
            if (!navigation) {
                Text1_KeyPress(code);
                if (code == 0)
                    return true;
            }
        }
    }
    // Leaving Text1 validates it, so the spinner follows even when OK is never pressed.
    if (objet == Text1 && event->type() == QEvent::FocusOut)
        Text1_Validate();
    return QDialog::eventFilter(objet, event);
}
