/*
 * Exercises a Dialogs implementation that answers from a queue filled beforehand instead of
 * showing windows, and also the conversion of VB file filters to Qt filters. Answers are queued
 * with chained calls and used up in call order. Every question, answered or not, is recorded with
 * its kind, text, title and options. An empty queue or an answer of the wrong kind throws
 * ScriptedDialogsError, so a test fails at once rather than waiting on a window.
 */
#include "platform/ui/ScriptedDialogs.h"

#include "TestApp.h"

#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace ravlin::platform;

namespace {

// What a program does: ask, and act on the answer; written against the interface only.
QString saveQuestion(Dialogs& dialogs)
{
    // Written only against Dialogs, so the same function runs with scripted or real dialogs; Yes
    // leads to a save dialog whose cancel gives "cancelled", and any other answer gives "not
    // saved".
    switch (dialogs.messageBox("Save the changes?", MsgButtons::YesNo, MsgIcon::Information,
                               "Ravlin")) {
    case MsgAnswer::Yes: {
        FileDialogOptions o;
        o.title = "Save as";
        o.filter = "Screen files (*.ecr)|*.ecr";
        o.defaultExtension = "*.ecr";
        return dialogs.saveFile(o).value_or("cancelled");
    }
    default: return "not saved";
    }
}

}  // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryQuestion)
{
    ScriptedDialogs d;
    // Five answers serve three calls: Yes then a file, Yes then a cancel, then No, which asks for
    // no file; the question count of 5 below follows from this.
    d.answer(MsgAnswer::Yes).answerFile("/tmp/a.ecr").answer(MsgAnswer::Yes).answerCancel()
        .answer(MsgAnswer::No);
    EXPECT_EQ(saveQuestion(d), "/tmp/a.ecr");
    EXPECT_EQ(saveQuestion(d), "cancelled");
    EXPECT_EQ(saveQuestion(d), "not saved");
    EXPECT_EQ(d.pendingAnswers(), 0u);

    ASSERT_EQ(d.questionCount(), 5u);
    const DialogQuestion& first = d.questions()[0];
    EXPECT_EQ(first.kind, DialogKind::MessageBox);
    EXPECT_EQ(first.text, "Save the changes?");
    EXPECT_EQ(first.title, "Ravlin");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Information);
    const DialogQuestion& file = d.questions()[1];
    EXPECT_EQ(file.kind, DialogKind::SaveFile);
    EXPECT_EQ(file.title, "Save as");
    EXPECT_EQ(file.file.filter, "Screen files (*.ecr)|*.ecr");
    EXPECT_EQ(d.lastQuestion().kind, DialogKind::MessageBox);
}

TEST(ScriptedDialogs, InputOpenAndPrintAnswers)
{
    ScriptedDialogs d;
    // answerCancel serves an input box as well as a file dialog, and answerPrint() without an
    // argument confirms the print, as the check on the second print question shows.
    d.answerText("12").answerCancel().answerFile("/x.ecr").answerPrint(false).answerPrint();
    EXPECT_EQ(d.inputBox("Screen number?", "", "5"), QString("12"));
    EXPECT_EQ(d.inputBox("Screen number?"), std::nullopt);
    EXPECT_EQ(d.openFile({}), QString("/x.ecr"));
    testApp();
    QPrinter printer;
    EXPECT_FALSE(d.printDialog(printer, "Print"));
    EXPECT_TRUE(d.printDialog(printer));
    // Question 0 keeps the input box's default text; question 1, the cancelled input, is still
    // recorded.
    EXPECT_EQ(d.questions()[0].defaultText, "5");
    EXPECT_EQ(d.questions()[0].text, "Screen number?");
    EXPECT_EQ(d.questions()[2].kind, DialogKind::OpenFile);
    EXPECT_EQ(d.questions()[3].kind, DialogKind::Print);
    EXPECT_EQ(d.questions()[3].title, "Print");
}

TEST(ScriptedDialogs, EmptyQueueFailsLoudlyInsteadOfBlocking)
{
    ScriptedDialogs d;
    try {
        d.messageBox("Le fichier x n'est pas un fichier .ecr valide", MsgButtons::Ok, MsgIcon::None,
                     "Ravlin");
        FAIL() << "an unanswered question must throw";
    } catch (const ScriptedDialogsError& e) {
        EXPECT_NE(std::string(e.what()).find("n'est pas un fichier"), std::string::npos) << e.what();
    }
    EXPECT_EQ(d.questionCount(), 1u) << "the question is recorded even when unanswered";
    EXPECT_THROW(d.inputBox("x"), ScriptedDialogsError);
    EXPECT_THROW(d.openFile({}), ScriptedDialogsError);
    ScriptedDialogs fresh;
    // With nothing asked yet, lastQuestion throws as well.
    EXPECT_THROW(fresh.lastQuestion(), ScriptedDialogsError);
}

TEST(ScriptedDialogs, AnAnswerOfTheWrongKindFailsTheTest)
{
    ScriptedDialogs d;
    d.answer(MsgAnswer::Yes);
    EXPECT_THROW(d.messageBox("OK only", MsgButtons::Ok, MsgIcon::None, ""), ScriptedDialogsError);
    d.answerFile("/a");
    // The Yes queued above was used up by the refused call, otherwise this YesNo box would have
    // taken it; so a wrong answer still leaves the queue.
    EXPECT_THROW(d.messageBox("?", MsgButtons::YesNo, MsgIcon::Question, ""), ScriptedDialogsError);
    d.answer(MsgAnswer::Ok);
    // An Ok message answer does not fit a save-file question.
    EXPECT_THROW(d.saveFile({}), ScriptedDialogsError);
    d.answer(MsgAnswer::Cancel);
    // Cancel is accepted for a box that offers a Cancel button.
    EXPECT_EQ(d.messageBox("?", MsgButtons::YesNoCancel, MsgIcon::Question, ""), MsgAnswer::Cancel);
}

TEST(ScriptedDialogs, ModalFormsRunTheirScript)
{
    testApp();
    QDialog form;
    form.setWindowTitle("Touche 7");
    auto* edit = new QLineEdit(&form);
    ScriptedDialogs d;
    // A callable answer runs against the real form, so it can fill fields and choose the result;
    // its return value is what showModal returns.
    d.answerModal([edit](QDialog& f) {
        edit->setText("42");
        f.accept();
        return f.result();
    });
    // A plain result code answers the next modal form without touching it.
    d.answerModal(QDialog::Rejected);
    EXPECT_EQ(d.showModal(form), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "42");
    EXPECT_EQ(d.showModal(form), QDialog::Rejected);
    EXPECT_EQ(d.questions()[0].kind, DialogKind::Modal);
    EXPECT_EQ(d.questions()[0].title, "Touche 7");
    // The text of a modal question is the form's class name, and its title is the window title.
    EXPECT_EQ(d.questions()[0].text, "QDialog");
    EXPECT_THROW(d.showModal(form), ScriptedDialogsError);
}

TEST(Dialogs, VbFiltersBecomeQtFilters)
{
    EXPECT_EQ(qtFilterFromVb("Text (*.txt)|*.txt"), "Text (*.txt)");
    EXPECT_EQ(qtFilterFromVb("Fichiers \xC3\xA9" "cran|*.ecr"), "Fichiers \xC3\xA9" "cran (*.ecr)");
    // Pairs of description and pattern are joined with ";;"; several patterns split by ';' are
    // listed space-separated in the parentheses, so "*.bmp;*.png" gives "(*.bmp *.png)".
    EXPECT_EQ(qtFilterFromVb("Single Bank (*.hex)|*.hex|Multi bank (*.h00)|*.h00"),
              "Single Bank (*.hex);;Multi bank (*.h00)");
    EXPECT_EQ(qtFilterFromVb("Pictures|*.bmp;*.png|All (*.*)|*.*"),
              "Pictures (*.bmp *.png);;All (*.*)");
    // The pattern field wins over a description that names other patterns.
    EXPECT_EQ(qtFilterFromVb("Screens (*.txt)|*.ecr"), "Screens (*.ecr)");
    // Empty input and a description without a pattern field both give an empty filter; an empty
    // description takes the pattern as its name.
    EXPECT_EQ(qtFilterFromVb(""), "");
    EXPECT_EQ(qtFilterFromVb("dangling"), "");
    EXPECT_EQ(qtFilterFromVb("|*.ecr"), "*.ecr (*.ecr)");
}
