/*
 * Drives both property pages against a control that ControlFixture makes on the library at
 * RAVLIN_QDXCLI32_PATH. The tests check what open shows, what Apply hands the control, and which
 * error events a refused value raises. events_ records the control's events, and folders_ gives
 * the data folder and the log text. The last tests check that the pages can be made by name
 * through the class factory, and that nextFreeId returns its limit only when every ID below it is
 * taken.
 */
#include "LinkTestSupport.h"

#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"
#include "radio/linkcontrol/pages/CollProp.h"
#include "radio/linkcontrol/pages/GenProp.h"
#include "radio/linkcontrol/pages/PageClasses.h"
#include "platform/automation/ClassFactory.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace ravlin::linkcontrol::pages {
namespace {

using linkcontrol::test::EventRecorder;
using linkcontrol::test::TempFolders;
using platform::HResult;

class Pages : public linkcontrol::test::ControlFixture {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pages";
    static char* argv[] = {name, nullptr};
    // Widgets need one QApplication per process; it is made once and reused by every later suite.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { makeControl(RAVLIN_QDXCLI32_PATH); }
};

TEST_F(Pages, GeneralPageShowsTheSettingsAndAppliesThemInOrder) {
  GenProp page;
  control_->setTimeOut(200);
  page.open(control_.get());
  EXPECT_EQ(page.combo201->currentText(), "COM1");
  EXPECT_EQ(page.combo202->currentText(), "38400");
  EXPECT_EQ(page.combo203->currentText(), "200");
  EXPECT_EQ(page.combo203->count(), 6);
  // The control starts with Synchro on here, so the Timer edit is disabled.
  EXPECT_TRUE(page.check207->isChecked());
  EXPECT_FALSE(page.edit209->isEnabled());
  EXPECT_FALSE(page.isDirty());

  // The click toggles Synchro off and enables Timer.
  QTest::mouseClick(page.check207, Qt::LeftButton);
  EXPECT_TRUE(page.edit209->isEnabled());
  EXPECT_TRUE(page.isDirty());
  page.combo201->setCurrentText("COM3");
  page.combo203->setCurrentText("10");  // refused by the control
  page.edit209->setValue(99);           // refused too
  page.Apply();
  EXPECT_EQ(control_->CommPort(), "COM3");
  // TimeOut and Timer keep their old values after being refused, while CommPort and Synchro, set
  // in the same Apply, still take effect.
  EXPECT_EQ(control_->TimeOut(), 200);
  EXPECT_EQ(control_->Synchro(), 0);
  EXPECT_EQ(control_->Timer(), 500);
  // One error event for each refused setter, in Apply's order.
  EXPECT_EQ(events_.seen, (std::vector<std::string>{"Error 6 Timeout out of range", "Error 22 Error on setting event timer"}));
  EXPECT_FALSE(page.isDirty());
  const auto log = folders_.logText();
  // Both page actions are written to the control's log, open before Apply.
  EXPECT_LT(log.find("\tShow the General Properties\n"), log.find("\tApply the General Properties\n"));
}

TEST_F(Pages, GeneralPageOffersOnlyTimeOutsTheControlAccepts) {
  GenProp page;
  page.open(control_.get());
  ASSERT_GT(page.combo203->count(), 0);
  for (int i = 0; i < page.combo203->count(); ++i) {
    page.combo203->setCurrentIndex(i);
    page.Apply();
    EXPECT_EQ(QString::number(control_->TimeOut()), page.combo203->itemText(i));
  }
  EXPECT_TRUE(events_.seen.empty()) << ::testing::PrintToString(events_.seen);
}

TEST_F(Pages, GeneralPageWithoutAClickKeepsSynchro) {
  GenProp page;
  control_->setSynchro(0);
  page.open(control_.get());
  EXPECT_TRUE(page.edit209->isEnabled());
  page.Apply();
  EXPECT_EQ(control_->Synchro(), 0);
}

// A value read from QDXCCtl.cfg is taken unchecked: the page shows it as it stands.
TEST_F(Pages, GeneralPageShowsAValueThatIsNotAnItem) {
  std::ofstream(folders_.data() / "QDXCCtl.cfg", std::ios::binary)
      << "0000300002000300000100500000010000100010000000000000000";
  // Load reads this file; the expectations below give the port and time-out it holds.
  ASSERT_TRUE(control_->Load());
  GenProp page;
  page.open(control_.get());
  EXPECT_EQ(page.combo201->currentText(), "COM2");
  EXPECT_EQ(page.combo203->currentText(), "30");
  // The loaded 30 is shown in the edit field without being added to the six offers.
  EXPECT_EQ(page.combo203->count(), 6);
  EXPECT_FALSE(page.isDirty());
  page.combo201->setEditText("COM9");  // typed
  page.Apply();
  // The typed port is refused with an error event, and the loaded one stays.
  EXPECT_EQ(control_->CommPort(), "COM2");
  EXPECT_TRUE(events_.has("Error 8 Communication port out of range"));
}

TEST_F(Pages, CollectionsPageOffersTheNextFreeIdAndBrowses) {
  for (int id : {0, 1, 3}) control_->Satellites()->Add(id);
  CollProp page;
  page.open(control_.get());
  // Stations 0, 1 and 3 leave 2 as the smallest free ID, and the page opens on the last item, at
  // position 3.
  EXPECT_EQ(page.nextStationId(), 2);
  EXPECT_EQ(page.edit203->text(), "3");
  EXPECT_EQ(page.label210->text(), "3");
  EXPECT_EQ(page.label218->text(), "/ 3");
  EXPECT_FALSE(page.edit204->isEnabled());  // no terminal yet
  EXPECT_TRUE(page.button212->isEnabled());

  QTest::mouseClick(page.button206, Qt::LeftButton);
  ASSERT_EQ(control_->Satellites()->Count(), 4);
  // The new station takes the free ID 2 and is appended at position 4, so the next free ID becomes
  // 4.
  EXPECT_EQ(control_->Satellites()->Item(4)->SatID(), 2);
  EXPECT_EQ(page.nextStationId(), 4);
  EXPECT_EQ(page.label210->text(), "4");

  page.Scroll209_Change(+1);  // already last
  EXPECT_EQ(page.label210->text(), "4");
  // Five steps back from position 4 stop at position 1.
  for (int i = 0; i < 5; ++i) page.Scroll209_Change(-1);
  EXPECT_EQ(page.label210->text(), "1");
  EXPECT_EQ(page.edit203->text(), "0");

  page.edit203->setText("7");
  EXPECT_TRUE(page.isDirty());
  page.Apply();
  EXPECT_EQ(control_->Satellites()->Item(1)->SatID(), 7);
  // Renaming station 0 to 7 frees ID 0, so 0 becomes the next free ID again.
  EXPECT_EQ(page.nextStationId(), 0);

  QTest::mouseClick(page.button212, Qt::LeftButton);
  EXPECT_EQ(control_->Devices()->Count(), 1);
  // The first terminal takes ID 0 and is shown; the Remove click then removes the terminal whose
  // ID, 0, is in the edit.
  EXPECT_EQ(page.edit204->text(), "0");
  QTest::mouseClick(page.button221, Qt::LeftButton);
  EXPECT_EQ(control_->Devices()->Count(), 0);
  EXPECT_FALSE(page.edit204->isEnabled());

  // The last station removed leaves the group empty, though the library's emptied poll list
  // makes Remove report False.
  while (control_->Satellites()->Count() > 0) {
    const auto before = control_->Satellites()->Count();
    QTest::mouseClick(page.button220, Qt::LeftButton);
    // Each click removes the station whose ID is shown, which after the previous removal is always
    // the last one.
    ASSERT_EQ(control_->Satellites()->Count(), before - 1);
  }
  EXPECT_FALSE(page.edit203->isEnabled());
  EXPECT_EQ(page.edit203->text(), "");
  EXPECT_EQ(page.nextStationId(), 0);
}

TEST_F(Pages, PagesAreMadeByName) {
  registerPageClasses();
  auto& table = platform::ClassFactory::instance();
  // Looking up the name without its trailing version is expected to find the same class.
  EXPECT_EQ(table.find("QOVMARLControl.GenProp")->description, "GenProp Class");
  auto page = table.createAs<CollProp>("QOVMARLControl.CollProp.1");
  ASSERT_TRUE(page);
  page->open(control_.get());
  EXPECT_FALSE(page->isDirty());
  EXPECT_TRUE(table.createAs<GenProp>("QOVMARLControl.GenProp.1"));
  unregisterPageClasses();
  // After unregistering, creation by name gives nothing.
  EXPECT_FALSE(table.create("QOVMARLControl.CollProp"));
}

TEST(NextFreeId, AllTakenGivesTheLimit) {
  std::vector<std::unique_ptr<int>> items;
  for (int i = 0; i < 3; ++i) items.push_back(std::make_unique<int>(i));
  EXPECT_EQ(nextFreeId(items, 3, [](int v) { return static_cast<std::int16_t>(v); }), 3);
  // With a limit of 5, the first free ID, 3, comes before the limit.
  EXPECT_EQ(nextFreeId(items, 5, [](int v) { return static_cast<std::int16_t>(v); }), 3);
}

}  // namespace
}  // namespace ravlin::linkcontrol::pages
