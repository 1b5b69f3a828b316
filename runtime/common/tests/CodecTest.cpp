/*
 * Tests the message codec and the FIFO against fixed expected values. It covers parsing of the KVT
 * form (device and satellite numbers before the body) and the IP form (sender before the body),
 * building of bodies and items, the fault text MessageFault gives for each body, and the order
 * ClassFIFO keeps. A body's fixed fields are two characters of terminal address, one of flag, then
 * three each of synchro, echo code and screen, twelve in all, with the content after them.
 */
#include <gtest/gtest.h>

#include "runtime/common/ClassFIFO.h"
#include "runtime/common/MessageCodec.h"

using namespace ravlin::runtime;

namespace {

TEST(MessageCodec, ReadsAndWritesTheWorkedExamples)
{
    // The body "0510420000031ENT" splits as address "05", flag "1", synchro "042", echo "000",
    // screen "003" and content "1ENT". The content's first character is the mode and the rest is
    // the data.
    const tMessage m = ParseKvtMessage("12|34|05104200000" "31ENT");
    EXPECT_EQ(m.iDevID, 12);
    EXPECT_EQ(m.iSatID, 34);
    EXPECT_EQ(m.iTermAddress, 5);
    EXPECT_EQ(m.iFlag, 1);
    EXPECT_EQ(m.iSynchro, 42);
    EXPECT_EQ(m.sEchoCode, "000");
    EXPECT_EQ(m.iScreen, 3);
    const ModeData md = SplitModeData(m.sContent);
    EXPECT_EQ(md.mode, 1);
    EXPECT_EQ(md.data, "ENT");

    tMessage a;
    a.iTermAddress = 7;
    a.iSynchro = 5;
    a.sEchoCode = "000";
    a.iScreen = 12;
    a.sContent = "<ACK>";
    // The flag, never set here, is written as "0" between address "07" and synchro "005". Each
    // number is zero-padded to its field width.
    EXPECT_EQ(BuildMessageBody(a), "070005000012<ACK>");
    a.iDevID = -3;
    a.iSatID = 2;
    EXPECT_EQ(KvtItem(a), "-3|2|070005000012<ACK>");
    a.sIP = "127.0.0.9";
    EXPECT_EQ(IpItem(a), "127.0.0.9|070005000012<ACK>");
    // Values wider than their field are written whole.
    a.iTermAddress = 123;
    a.iSynchro = -4;
    // Address 123 takes three characters and synchro -4 becomes "-004", so every later field moves
    // one place right.
    EXPECT_EQ(BuildMessageBody(a).substr(0, 8), "1230-004");
}

TEST(MessageCodec, ShortAndOddMessages)
{
    struct Case {
        const char* body;
        int address, flag, synchro;
        const char* echo;
        int screen;
        const char* content;
    };
    // Short bodies give whatever their characters reach. Blanks inside a number field are skipped
    // (" 1 2" reads 12). In "-1-12" the address is -1, the flag character "-" reads 0 and the
    // synchro is 12.
    const Case cases[] = {
        {"050042ABC003", 5, 0, 42, "ABC", 3, ""},
        {"05004200", 5, 0, 42, "00", 0, ""},
        {"", 0, 0, 0, "", 0, ""},
        {"X", 0, 0, 0, "", 0, ""},
        {" 7 1 2xyz 9 0rest", 7, 0, 12, "xyz", 9, "0rest"},
        {"-1-12", -1, 0, 12, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const tMessage m = ParseIpMessage(std::string("10.0.0.1|") + c.body);
        EXPECT_EQ(m.sIP, "10.0.0.1");
        EXPECT_EQ(m.iTermAddress, c.address);
        EXPECT_EQ(m.iFlag, c.flag);
        EXPECT_EQ(m.iSynchro, c.synchro);
        EXPECT_EQ(m.sEchoCode, c.echo);
        EXPECT_EQ(m.iScreen, c.screen);
        EXPECT_EQ(m.sContent, c.content);
    }
    EXPECT_EQ(SplitModeData("").mode, 0);
    // The mode comes from the first character only, so a non-digit gives mode 0 while the data
    // still starts after it.
    EXPECT_EQ(SplitModeData("X...").mode, 0);
    EXPECT_EQ(SplitModeData("X...").data, "...");
    EXPECT_EQ(SplitModeData("9").data, "");
    // Items without their separators are read as far as they go.
    EXPECT_EQ(ParseKvtMessage("12").iDevID, 0);
    EXPECT_EQ(ParseKvtMessage("12|3").iSatID, 3);
    EXPECT_EQ(ParseIpMessage("0500420000031ENT").iTermAddress, 5);
}

TEST(MessageCodec, NumbersTheirFieldCannotHoldAndShortTextsAreFaults)
{
    // Each body is paired with the fault text expected for it; an empty text means the body is
    // accepted, so numbers that fill their field, as in "999999ABC999", pass.
    const std::pair<const char*, const char*> cases[] = {
        {"0509E9000003", "synchro out of range"},
        {"0501E5000003", "synchro out of range"},
        {"050042000&H9", ""},
        {"05004200099E", ""},
        {"0500420009E9", "screen out of range"},
        {"050042000003\xff\x00", ""},
        {"-11001E070000", "terminal address out of range"},
        {"050-01ABC0010", "synchro out of range"},
        {"0501E3ABC0010", "synchro out of range"},
        {"050001ABC-120", "screen out of range"},
        {"050001ABC1E3", "screen out of range"},
        {"999999ABC999", ""},
        {"-1-12", "terminal address out of range"},
        {"", "0 characters, shorter than the 12 of the fixed fields"},
        {"05000100000", "11 characters, shorter than the 12 of the fixed fields"},
    };
    for (const auto& [body, fault] : cases) {
        SCOPED_TRACE(body);
        EXPECT_EQ(MessageFault(body), fault);
    }
    // A field that MessageFault rejects is read as 0 by the parser.
    EXPECT_EQ(ParseIpMessage("a|0509E9000003").iSynchro, 0);
}

TEST(ClassFIFO, KeepsOrderAndTheSlotOfTheItemTakenLast)
{
    // PeekMessage(0) is the newest item and GetMessage takes the oldest. The item taken last stays
    // readable one slot past the live items, even after a later PutMessage, as both halves below
    // check.
    ClassFIFO f;
    EXPECT_EQ(f.GetMessage(), "");
    EXPECT_EQ(f.PeekMessage(0), "");
    f.PutMessage("A");
    EXPECT_EQ(f.iNbMessage(), 1);
    f.PutMessage("B");
    EXPECT_EQ(f.iNbMessage(), 2);
    EXPECT_EQ(f.PeekMessage(0), "B");
    EXPECT_EQ(f.PeekMessage(1), "A");
    EXPECT_EQ(f.PeekMessage(2), "");
    EXPECT_EQ(f.PeekMessage(-1), "");
    EXPECT_EQ(f.GetMessage(), "A");
    EXPECT_EQ(f.iNbMessage(), 1);
    EXPECT_EQ(f.PeekMessage(1), "A");
    EXPECT_EQ(f.GetMessage(), "B");
    EXPECT_EQ(f.GetMessage(), "");
    EXPECT_EQ(f.iNbMessage(), 0);

    ClassFIFO g;
    g.PutMessage("A");
    g.GetMessage();
    g.PutMessage("C");
    EXPECT_EQ(g.PeekMessage(1), "A");
}

}  // namespace
