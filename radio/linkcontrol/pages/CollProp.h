#pragma once
// The "Collections" property page of the link control: browse, add and remove base stations and
// terminals, and change the ID of the one shown.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>

namespace ravlin::linkcontrol {
class QDXCCTL;
}

namespace ravlin::linkcontrol::pages {

// The smallest ID from 0 that no item has; `limit` when every ID below it is taken.
template <class Collection, class IdOf>
std::int16_t nextFreeId(const Collection& items, std::int16_t limit, IdOf idOf) {
  for (std::int16_t id = 0; id < limit; ++id) {
    bool taken = false;
    for (const auto& item : items) taken = taken || idOf(*item) == id;
    if (!taken) return id;
  }
  return limit;
}

class CollProp : public QWidget {
  Q_OBJECT
 public:
  explicit CollProp(QWidget* parent = nullptr);

  void open(QDXCCTL* control);
  // Gives the station and terminal shown the IDs typed in 203 and 204.
  void Apply();
  bool isDirty() const { return dirty_; }
  static QString title() { return QStringLiteral("Collections"); }
  std::int16_t nextStationId() const { return nextSat_; }
  std::int16_t nextDeviceId() const { return nextDev_; }

  QGroupBox* frame201;   // " Base stations "
  QLabel* label211;
  QLabel* label210;      // position shown
  QLabel* label218;      // "/" count
  QScrollBar* scroll209;
  QLabel* label208;
  QLineEdit* edit203;    // station ID
  QPushButton* button206;
  QPushButton* button220;
  QGroupBox* frame202;   // " Devices "
  QLabel* label217;
  QLabel* label216;
  QLabel* label219;
  QScrollBar* scroll215;
  QLabel* label214;
  QLineEdit* edit204;    // terminal ID
  QPushButton* button212;
  QPushButton* button221;

  void Add206_Click();
  void Remove220_Click();
  void Add212_Click();
  void Remove221_Click();
  // +1 for a step right, -1 for a step left.
  void Scroll209_Change(int step);
  void Scroll215_Change(int step);
  void Edit203_Change() { dirty_ = true; }
  void Edit204_Change() { dirty_ = true; }

 private:
  void showItems();
  void recompute();
  QDXCCTL* control_ = nullptr;
  std::int32_t satPos_ = 0, devPos_ = 0;
  std::int16_t nextSat_ = 0, nextDev_ = 0;
  bool dirty_ = false;
  bool filling_ = false;
};

}  // namespace ravlin::linkcontrol::pages
