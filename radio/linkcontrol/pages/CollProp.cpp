/*
 * Builds two matching groups, one for base stations and one for terminals. Each lets the user step
 * through a collection of the attached control, add an item with the next free ID, and remove the
 * item whose ID is typed. satPos_ and devPos_ hold the 1-based position shown, or 0 when nothing
 * is shown. Every collection change is followed by recompute, which refreshes the next free IDs,
 * and showItems, which redraws both groups from the positions. filling_ is raised while showItems
 * writes the edits, so only user typing marks the page dirty; Apply writes the typed IDs back.
 */
#include "radio/linkcontrol/pages/CollProp.h"

#include "radio/linkcontrol/QDXCCTL.h"
#include "radio/linkcontrol/pages/DialogUnits.h"

#include <QIntValidator>

#include <algorithm>

namespace ravlin::linkcontrol::pages {

using platform::Variant;

CollProp::CollProp(QWidget* parent) : QWidget(parent) {
  setFixedSize(dluRect(0, 0, 271, 105).size());
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
  // Creates one group's widgets at positions relative to its left edge x and stores them, through
  // the reference parameters, into the named members.
  auto build = [this](int x, const char* title, const char* idLabel, QGroupBox*& frame, QLabel*& indexLabel,
                      QLabel*& index, QLabel*& count, QScrollBar*& scroll, QLabel*& idText, QLineEdit*& id,
                      QPushButton*& add, QPushButton*& remove) {
    frame = new QGroupBox(QString::fromLatin1(title), this);
    frame->setGeometry(dluRect(x, 7, 126, 91));
    indexLabel = new QLabel(QStringLiteral("Index"), this);
    indexLabel->setGeometry(dluRect(x + 7, 20, 24, 8));
    index = new QLabel(this);
    index->setGeometry(dluRect(x + 34, 20, 24, 8));
    count = new QLabel(this);
    count->setGeometry(dluRect(x + 60, 20, 40, 8));
    scroll = new QScrollBar(Qt::Horizontal, this);
    // A range of 0 to 2 with the value at 1 leaves room for a step either way; the handlers below
    // turn the steps into position changes.
    scroll->setRange(0, 2);
    scroll->setValue(1);
    scroll->setGeometry(dluRect(x + 7, 32, 112, 10));
    idText = new QLabel(QString::fromLatin1(idLabel), this);
    idText->setGeometry(dluRect(x + 7, 52, 60, 8));
    id = new QLineEdit(this);
    // Limits typing to the int16 range that the casts in removeShown and Apply rely on.
    id->setValidator(new QIntValidator(-32768, 32767, id));
    id->setGeometry(dluRect(x + 70, 50, 49, 12));
    add = new QPushButton(QStringLiteral("Add"), this);
    add->setGeometry(dluRect(x + 7, 72, 50, 14));
    remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setGeometry(dluRect(x + 69, 72, 50, 14));
  };
  build(7, " Base stations ", "Base station ID", frame201, label211, label210, label218, scroll209, label208, edit203,
        button206, button220);
  build(138, " Devices ", "Device ID", frame202, label217, label216, label219, scroll215, label214, edit204, button212,
        button221);

  connect(button206, &QPushButton::clicked, this, [this] { Add206_Click(); });
  connect(button220, &QPushButton::clicked, this, [this] { Remove220_Click(); });
  connect(button212, &QPushButton::clicked, this, [this] { Add212_Click(); });
  connect(button221, &QPushButton::clicked, this, [this] { Remove221_Click(); });
  // Only the step actions move the position: the bar itself stays centred.
  auto stepOf = [](int action) {
    return action == QAbstractSlider::SliderSingleStepAdd ? 1 : action == QAbstractSlider::SliderSingleStepSub ? -1 : 0;
  };
  connect(scroll209, &QScrollBar::actionTriggered, this, [this, stepOf](int a) {
    if (int s = stepOf(a)) Scroll209_Change(s);
  });
  connect(scroll215, &QScrollBar::actionTriggered, this, [this, stepOf](int a) {
    if (int s = stepOf(a)) Scroll215_Change(s);
  });
  // Snapping back after every move means the next step in either direction triggers an action
  // again, even after several steps the same way.
  connect(scroll209, &QScrollBar::valueChanged, scroll209, [s = scroll209] { s->setValue(1); });
  connect(scroll215, &QScrollBar::valueChanged, scroll215, [s = scroll215] { s->setValue(1); });
  // Guarded by filling_ so that the texts set by showItems do not mark the page dirty.
  connect(edit203, &QLineEdit::textChanged, this, [this] { if (!filling_) Edit203_Change(); });
  connect(edit204, &QLineEdit::textChanged, this, [this] { if (!filling_) Edit204_Change(); });
  // control_ is still null here, so this only clears and disables both groups.
  showItems();
}

void CollProp::open(QDXCCTL* control) {
  control_ = control;
  if (control_) control_->log().write("Show the Collections Properties\n");
  if (control_) {
    // Starts at the last item of each collection; an empty one gives 0, which showItems treats as
    // nothing shown.
    satPos_ = control_->Satellites()->Count();
    devPos_ = control_->Devices()->Count();
  }
  recompute();
  showItems();
  dirty_ = false;
}

void CollProp::recompute() {
  if (!control_) return;
  // With stations 0, 1 and 3 this gives 2. When all of 0 to 2047 are taken it gives 2048, which
  // Sats::Add refuses as above kMaxId.
  nextSat_ = nextFreeId(*control_->Satellites(), 2048, [](const Sat& s) { return s.SatID(); });
  nextDev_ = nextFreeId(*control_->Devices(), 2000, [](const Device& d) { return d.DevID(); });
}

void CollProp::showItems() {
  // Everything but the Add buttons and frames is disabled first, then re-enabled per group only
  // when its position names an item, so Add stays usable on an empty collection.
  filling_ = true;
  auto clearGroup = [](QLabel* index, QLabel* count, QLineEdit* id, QWidget* scroll, QWidget* remove,
                       QWidget* idLabel, QWidget* indexLabel) {
    index->clear();
    count->clear();
    id->clear();
    for (QWidget* w : {static_cast<QWidget*>(index), static_cast<QWidget*>(count), static_cast<QWidget*>(id), scroll,
                       remove, idLabel, indexLabel})
      w->setEnabled(false);
  };
  clearGroup(label210, label218, edit203, scroll209, button220, label208, label211);
  clearGroup(label216, label219, edit204, scroll215, button221, label214, label217);
  if (control_) {
    auto enable = [](std::initializer_list<QWidget*> ws) {
      for (QWidget* w : ws) w->setEnabled(true);
    };
    // The satPos_ >= 1 check is needed because Item clamps 0 to the first item; without it,
    // position 0 would show the first station.
    if (auto sat = control_->Satellites()->Item(satPos_); sat && satPos_ >= 1) {
      edit203->setText(QString::number(sat->SatID()));
      label210->setText(QString::number(satPos_));
      label218->setText(QStringLiteral("/ %1").arg(control_->Satellites()->Count()));
      enable({label210, label218, edit203, scroll209, button220, label208, label211});
    }
    if (auto dev = control_->Devices()->Item(devPos_); dev && devPos_ >= 1) {
      edit204->setText(QString::number(dev->DevID()));
      label216->setText(QString::number(devPos_));
      label219->setText(QStringLiteral("/ %1").arg(control_->Devices()->Count()));
      enable({label216, label219, edit204, scroll215, button221, label214, label217});
    }
  }
  filling_ = false;
}

namespace {
// Adds `id` and shows the new last item; false when nothing was added. The count decides, not
// the result: removing the last station empties the library's poll list and reports False, and
// a station the library's poll list refuses still joins the collection.
template <class Collection>
bool addShown(Collection& c, std::int16_t id, std::int32_t& pos) {
  const auto before = c.Count();
  c.Add(Variant::i2(id));
  if (c.Count() == before) return false;
  // The new item is appended, so the last position is the one just added.
  pos = c.Count();
  return true;
}
// Removes the item whose ID is typed in `edit` and shows the last item.
template <class Collection>
bool removeShown(Collection& c, const QLineEdit* edit, std::int32_t& pos) {
  const auto before = c.Count();
  // Empty or non-numeric text converts to 0, so such a Remove targets the item with ID 0 if there
  // is one.
  c.Remove(Variant::i2(static_cast<std::int16_t>(edit->text().toInt())));
  if (c.Count() == before) return false;
  pos = c.Count();
  return true;
}
}  // namespace

void CollProp::Add206_Click() {
  // A refused add changes nothing, so neither the free IDs nor the view need refreshing.
  if (!control_ || !addShown(*control_->Satellites(), nextSat_, satPos_)) return;
  recompute();
  showItems();
}

void CollProp::Remove220_Click() {
  if (!control_ || !removeShown(*control_->Satellites(), edit203, satPos_)) return;
  recompute();
  showItems();
}

void CollProp::Add212_Click() {
  if (!control_ || !addShown(*control_->Devices(), nextDev_, devPos_)) return;
  recompute();
  showItems();
}

void CollProp::Remove221_Click() {
  if (!control_ || !removeShown(*control_->Devices(), edit204, devPos_)) return;
  recompute();
  showItems();
}

void CollProp::Scroll209_Change(int step) {
  if (!control_) return;
  // Clamped to 1..Count: at position 4 of 4, a step of +1 gives min(5, 4) = 4. On an empty
  // collection the result is 1, which shows nothing because Item(1) then fails.
  satPos_ = std::max(1, std::min(satPos_ + step, control_->Satellites()->Count()));
  showItems();
}

void CollProp::Scroll215_Change(int step) {
  if (!control_) return;
  devPos_ = std::max(1, std::min(devPos_ + step, control_->Devices()->Count()));
  showItems();
}

void CollProp::Apply() {
  if (!control_) return;
  // The typed text is converted with toInt and cast to int16, with no range or duplicate check;
  // empty text leaves the ID unchanged.
  if (auto sat = control_->Satellites()->Item(satPos_); sat && satPos_ >= 1 && !edit203->text().isEmpty())
    sat->setSatID(static_cast<std::int16_t>(edit203->text().toInt()));
  if (auto dev = control_->Devices()->Item(devPos_); dev && devPos_ >= 1 && !edit204->text().isEmpty())
    dev->setDevID(static_cast<std::int16_t>(edit204->text().toInt()));
  // IDs may have changed, so the next free IDs are recomputed. The view is not redrawn, since it
  // already shows the typed IDs.
  recompute();
  dirty_ = false;
}

}  // namespace ravlin::linkcontrol::pages
