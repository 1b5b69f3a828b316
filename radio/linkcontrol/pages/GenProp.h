#pragma once
// The "General" property page of the link control: line settings, Synchro and Timer.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

namespace ravlin::linkcontrol {
class QDXCCTL;
}

namespace ravlin::linkcontrol::pages {

class GenProp : public QWidget {
  Q_OBJECT
 public:
  explicit GenProp(QWidget* parent = nullptr);

  // Shows the settings of `control` (the page edits it until another is shown); null empties it.
  void open(QDXCCTL* control);
  // Sets BaudRate, CommPort, TimeOut, Synchro and Timer, in this order; refused values are
  // reported by the control's ErrorEvent and keep their old value.
  void Apply();
  bool isDirty() const { return dirty_; }
  static QString title() { return QStringLiteral("&General"); }

  QGroupBox* frameLine;
  QGroupBox* frameEvents;
  QLabel* label204;
  QComboBox* combo201;  // communication port
  QLabel* label205;
  QComboBox* combo202;  // baud rate
  QLabel* label206;
  QComboBox* combo203;  // time out
  QCheckBox* check207;  // Synchro
  QLabel* label208;
  QSpinBox* edit209;    // Timer

  void Combo201_Click() { dirty_ = true; }
  void Combo202_Click() { dirty_ = true; }
  void Combo203_Click() { dirty_ = true; }
  void Check207_Click();
  void Edit209_Change() { dirty_ = true; }

 private:
  QDXCCTL* control_ = nullptr;
  std::int32_t synchro_ = 0;
  bool dirty_ = false;
  bool filling_ = false;
};

}  // namespace ravlin::linkcontrol::pages
