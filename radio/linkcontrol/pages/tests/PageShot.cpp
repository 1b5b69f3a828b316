// Draws the two property pages of the link control, as a designer sees them, to PNG files:
//   linkcontrol_pages_shot <folder>
#include "platform/events/QtEventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"
#include "radio/linkcontrol/pages/CollProp.h"
#include "radio/linkcontrol/pages/GenProp.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  ravlin::platform::QtEventLoop loop;
  ravlin::linkcontrol::QDXCCTL control(loop);
  // Three stations with a gap and two terminals give the Collections page items to show; Synchro 0
  // leaves the Timer edit enabled on the General page.
  for (int id : {0, 1, 3}) control.Satellites()->Add(id);
  for (int id : {10, 11}) control.Devices()->Add(id);
  control.setSynchro(0);

  ravlin::linkcontrol::pages::GenProp general;
  general.open(&control);
  ravlin::linkcontrol::pages::CollProp collections;
  collections.open(&control);
  bool ok = true;
  for (auto [page, name] : {std::pair<QWidget*, const char*>{&general, "GenProp.png"}, {&collections, "CollProp.png"}}) {
    QTabWidget frame;
    frame.setWindowTitle(QStringLiteral("Zentrol ATL Control  1.3 Properties"));
    // addTab reparents the page into this frame for the grab.
    frame.addTab(page, page == &general ? ravlin::linkcontrol::pages::GenProp::title()
                                        : ravlin::linkcontrol::pages::CollProp::title());
    frame.resize(frame.sizeHint().expandedTo(page->size() + QSize(8, 40)));
    frame.show();
    // Lets the frame lay out and paint before it is grabbed.
    app.processEvents();
    // ok stays false once any save fails.
    ok = frame.grab().save(out.filePath(QString::fromLatin1(name))) && ok;
    frame.removeTab(0);
    // Detaching the page keeps the frame, destroyed at the end of this pass, from deleting a page
    // that lives on the stack.
    page->setParent(nullptr);
  }
  return ok ? 0 : 1;
}
