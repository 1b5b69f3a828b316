/*
 * Builds the General page and moves five settings between it and the attached control. open fills
 * the widgets from the control's getters, the user edits them, and Apply hands the current texts
 * and values to the control's setters. filling_ is raised while open fills the widgets, so the
 * change signals do not mark the page dirty. Synchro is kept in synchro_ rather than read back
 * from the check box.
 */
#include "radio/linkcontrol/pages/GenProp.h"

#include "radio/linkcontrol/QDXCCTL.h"
#include "radio/linkcontrol/TimeOuts.h"
#include "radio/linkcontrol/pages/DialogUnits.h"

namespace ravlin::linkcontrol::pages {

GenProp::GenProp(QWidget* parent) : QWidget(parent) {
  setFixedSize(dluRect(0, 0, 271, 105).size());
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  frameLine = new QGroupBox(this);
  frameLine->setGeometry(dluRect(7, 7, 150, 91));
  frameEvents = new QGroupBox(this);
  frameEvents->setGeometry(dluRect(164, 7, 100, 91));
  auto label = [this](const char* text, int top) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setGeometry(dluRect(12, top + 2, 76, 8));
    return l;
  };
  auto combo = [this](int top) {
    auto* c = new QComboBox(this);
    c->setEditable(true);  // a drop-down combo box: the value may be typed
    // Typed text is not added as an item, so each list stays the fixed offers that open fills in.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(dluRect(90, top, 62, 14));
    return c;
  };
  label204 = label("Communication port", 20);
  combo201 = combo(20);
  label205 = label("Baud rate", 44);
  combo202 = combo(44);
  label206 = label("Time out", 68);
  combo203 = combo(68);
  check207 = new QCheckBox(QStringLiteral("Synchro"), this);
  check207->setLayoutDirection(Qt::RightToLeft);  // text on the left
  check207->setGeometry(dluRect(171, 22, 60, 10));
  label208 = new QLabel(QStringLiteral("Timer"), this);
  label208->setGeometry(dluRect(171, 48, 30, 8));
  edit209 = new QSpinBox(this);
  // The full int16 range, with no arrows, so any value can be typed and sent to the control, which
  // then accepts or refuses it.
  edit209->setRange(-32768, 32767);
  edit209->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edit209->setGeometry(dluRect(205, 46, 50, 12));

  // Only a change of the current item counts; typing into a combo's edit field without changing
  // the current item does not raise dirty_.
  connect(combo201, &QComboBox::currentIndexChanged, this, [this] { if (!filling_) Combo201_Click(); });
  connect(combo202, &QComboBox::currentIndexChanged, this, [this] { if (!filling_) Combo202_Click(); });
  connect(combo203, &QComboBox::currentIndexChanged, this, [this] { if (!filling_) Combo203_Click(); });
  connect(check207, &QCheckBox::clicked, this, [this] { if (!filling_) Check207_Click(); });
  connect(edit209, &QSpinBox::valueChanged, this, [this] { if (!filling_) Edit209_Change(); });
}

void GenProp::open(QDXCCTL* control) {
  control_ = control;
  filling_ = true;
  combo201->clear();
  combo202->clear();
  combo203->clear();
  combo201->addItems({"COM1", "COM2", "COM3", "COM4"});
  combo202->addItems({"9600", "19200", "38400", "57600", "115200"});
  for (const auto ms : kTimeOutsAccepted) combo203->addItem(QString::number(ms));
  if (control_) {
    control_->log().write("Show the General Properties\n");
    // The value as it stands, also one that is not an item (a TimeOut read from a file).
    auto show = [](QComboBox* c, const QString& v) {
      // findText gives -1 for a value that is not an item, which clears the selection; setEditText
      // then still shows the text.
      c->setCurrentIndex(c->findText(v));
      c->setEditText(v);
    };
    show(combo201, QString::fromStdString(control_->CommPort()));
    show(combo202, QString::fromStdString(control_->BaudRate()));
    show(combo203, QString::number(control_->TimeOut()));
    synchro_ = control_->Synchro();
    check207->setChecked(synchro_ != 0);
    edit209->setValue(control_->Timer());
    // Timer can only be edited while Synchro is off; Check207_Click keeps this in step.
    edit209->setEnabled(synchro_ == 0);
  }
  filling_ = false;
  dirty_ = false;
}

void GenProp::Check207_Click() {
  // Toggles the kept value instead of reading the check box, so Apply sends whatever the clicks
  // made of the value open read.
  synchro_ = synchro_ ? 0 : 1;
  edit209->setEnabled(synchro_ == 0);
  dirty_ = true;
}

void GenProp::Apply() {
  if (!control_) return;
  control_->log().write("Apply the General Properties\n");
  // Texts are cut to 9 characters before they are handed on.
  control_->setBaudRate(combo202->currentText().left(9).toStdString());
  control_->setCommPort(combo201->currentText().left(9).toStdString());
  // Text that is not a number converts to 0.
  control_->setTimeOut(static_cast<std::int16_t>(combo203->currentText().toInt()));
  control_->setSynchro(synchro_);
  control_->setTimer(static_cast<std::int16_t>(edit209->value()));
  dirty_ = false;
}

}  // namespace ravlin::linkcontrol::pages
