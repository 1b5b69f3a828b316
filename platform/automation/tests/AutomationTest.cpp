/*
 * Tests the automation layer through its public calls: how persistence streams lay out variants
 * and refuse broken input without consuming it, event sinks firing in order while one is
 * disconnected mid-fire, dispatch properties found by name or number regardless of case,
 * case-blind property bags, and class factories resolving versioned and version-independent names.
 */
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/EventSinks.h"
#include "platform/automation/PersistStream.h"
#include "platform/automation/PropertyBag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ravlin::platform;

namespace {

// Turns pairs of hex digits into bytes and skips spaces between pairs; a final unpaired digit is
// ignored because the loop needs two characters left.
std::vector<std::uint8_t> hex(const std::string& s) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Expected bytes: 0x300 as U32 is 00 03 00 00; I2 -2 is type 0200 then FEFF; I4 500 (0x1F4) is
// 0300 then F4010000; text is 0800, a byte count of 6, then UTF-16 units for A, é and a
// terminating zero.
TEST(PersistStream, VariantsAreWrittenAsTypeCodeAndLittleEndianValue) {
  PersistStream s;
  s.writeU32(0x300);
  EXPECT_TRUE(s.writeVariant(Variant::i2(-2)));
  EXPECT_TRUE(s.writeVariant(Variant::i4(500)));
  EXPECT_TRUE(s.writeVariant(Variant::text("A\xE9")));  // é: one UTF-16 unit
  // R8 is refused: the call returns false and, as the expected buffer shows, writes nothing.
  EXPECT_FALSE(s.writeVariant(Variant::r8(1.5)));
  EXPECT_EQ(s.bytes(), hex("00030000 0200 FEFF 0300 F4010000 0800 06000000 4100 E900 0000"));

  PersistStream r(s.bytes());
  EXPECT_EQ(r.readU32(), 0x300u);
  EXPECT_EQ(r.readVariant(), Variant::i2(-2));
  EXPECT_EQ(r.readVariant(), Variant::i4(500));
  EXPECT_EQ(r.readVariant(), Variant::text("A\xE9"));
  // At the end of the data a read yields no variant.
  EXPECT_EQ(r.readVariant(), std::nullopt);
}

TEST(PersistStream, BrokenStreamsFailWithoutMovingOn) {
  const std::vector<std::string> broken = {
      "",                     // nothing
      "02",                   // half a type code
      "0200 01",              // short I2
      "0300 010000",          // short I4
      "0800 06000000 4100",   // text shorter than its count
      "0800 05000000 4100 00",// odd byte count
      "1100 01",              // unknown type
  };
  for (const auto& b : broken) {
    PersistStream r(hex(b));
    EXPECT_EQ(r.readVariant(), std::nullopt) << b;
    // A failed read must not consume any bytes, wherever in the variant it failed.
    EXPECT_EQ(r.position(), 0u) << b;
  }
  // A zero byte count is valid and reads as empty text, unlike the odd count of 5 above.
  PersistStream nullText(hex("0800 00000000"));
  EXPECT_EQ(nullText.readVariant(), Variant::text(""));
}

// Records each call as its name followed by the value, in a vector shared by all listeners.
struct Listener {
  std::vector<std::string>* seen;
  std::string name;
  void on(int v) { seen->push_back(name + std::to_string(v)); }
};

// a hears 1 and disconnects b, and c still hears 1, so a removal during fire affects only
// listeners not yet reached; disconnecting b again then reports false.
TEST(EventSinks, FiredInConnectionOrderAndSafeAgainstDisconnectWhileFiring) {
  std::vector<std::string> seen;
  Listener a{&seen, "a"}, b{&seen, "b"}, c{&seen, "c"};
  EventSinks<Listener> sinks;
  const auto ca = sinks.connect(&a);
  const auto cb = sinks.connect(&b);
  sinks.connect(&c);
  sinks.fire([&](Listener& l) {
    l.on(1);
    if (&l == &a) sinks.disconnect(cb);  // b must not hear this event any more
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "c1"}));
  EXPECT_FALSE(sinks.disconnect(cb));
  EXPECT_TRUE(sinks.disconnect(ca));
  seen.clear();
  sinks.fire([](Listener& l) { l.on(2); });
  EXPECT_EQ(seen, (std::vector<std::string>{"c2"}));
}

// TimeOut has a getter and a setter that answers False for a non-I2 or negative value;
// NetworkStatus has only a getter.
TEST(Dispatch, PropertiesByNameAndNumber) {
  int timeout = 100;
  Dispatch d;
  d.addProperty("TimeOut", 7, [&] { return Variant::i2(static_cast<std::int16_t>(timeout)); },
                [&](const Variant& v) {
                  if (!v.asI2() || *v.asI2() < 0) return HResult::False;
                  timeout = *v.asI2();
                  return HResult::Ok;
                });
  d.addProperty("NetworkStatus", 13, [] { return Variant::i2(0); });
  Variant out;
  EXPECT_EQ(d.get("timeout", out), HResult::Ok);
  EXPECT_EQ(out, Variant::i2(100));
  EXPECT_EQ(d.put(7, Variant::i2(200)), HResult::Ok);
  EXPECT_EQ(timeout, 200);
  EXPECT_EQ(d.put("TimeOut", Variant::i2(-1)), HResult::False);
  // Writing a property that has no setter fails outright, which differs from the setter's own
  // False.
  EXPECT_EQ(d.put("NetworkStatus", Variant::i2(1)), HResult::Fail);
  EXPECT_EQ(d.get("Missing", out), HResult::Fail);
  // Lookup of a number by name ignores case too.
  EXPECT_EQ(d.idOfName("NETWORKSTATUS"), 13);
}

TEST(PropertyBag, NamesIgnoreCase) {
  PropertyBag bag;
  bag.write("FileName", Variant::text("a.ecr"));
  EXPECT_EQ(bag.read("filename"), Variant::text("a.ecr"));
  EXPECT_EQ(bag.read("Other"), std::nullopt);
}

// Registering Lib.Thing.1 also makes Lib.Thing resolve, and unregistering the versioned name
// removes both.
TEST(ClassFactory, CreatesByVersionedAndVersionIndependentName) {
  ClassFactory f;
  f.registerClass("Lib.Thing.1", "Thing Class", [] { return std::make_shared<int>(42); });
  ASSERT_NE(f.find("Lib.Thing"), nullptr);
  EXPECT_EQ(f.find("Lib.Thing")->description, "Thing Class");
  EXPECT_EQ(*f.createAs<int>("Lib.Thing.1"), 42);
  EXPECT_EQ(*f.createAs<int>("Lib.Thing"), 42);
  EXPECT_EQ(f.create("Lib.Other"), nullptr);
  f.unregisterClass("Lib.Thing.1");
  EXPECT_EQ(f.create("Lib.Thing"), nullptr);
}

}  // namespace
