/*
 * Checks how dates travel between text and time points: the profile's own form, the server's
 * timestamps and the ISO form, then the helpers that keep dates in a profile store. Expected times
 * are built by At from calendar numbers, so a parsed text is compared with a time no parser made.
 * Refused texts must give nullopt, and a refused write must leave the store as it was.
 */
#include "profile/DateText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/ProfileStore.h"
#include "profile/StoredDate.h"

namespace deepfin {
namespace {

using namespace std::chrono;
using engine::DateTime;

// StartOfDay gives an optional that is dereferenced here, so the arguments must name a day that
// exists. The rest is added to midnight.
DateTime At(int y, int mo, int d, int h, int mi, int s, int micros = 0) {
  return *DateText::StartOfDay(y, mo, d) + hours{h} + minutes{mi} + seconds{s} +
         microseconds{micros};
}

TEST(DateTextTest, ProfileDatesRoundTripAndAnythingElseIsRefused) {
  for (const char* text : {"2026-03-05 10:00:00", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
                           "2024-02-29 12:34:56"}) {
    SCOPED_TRACE(text);
    const auto t = DateText::Parse(text);
    ASSERT_TRUE(t);
    EXPECT_EQ(DateText::Format(*t), text);
  }
  EXPECT_EQ(DateText::Parse("0001-01-01 00:00:00"), DateText::MinDate());
  // The fraction is cut, not rounded: 1.999999 s prints as 01, not 02.
  EXPECT_EQ(DateText::Format(At(2026, 3, 5, 10, 0, 1, 999999)), "2026-03-05 10:00:01");

  // Near misses of the form: 29 February outside a leap year, year 0, hour 24, second 60, a
  // missing zero, a space at either end.
  for (const char* text :
       {"", "garbage", "2025-02-29 00:00:00", "2026-04-31 00:00:00", "2026-13-01 00:00:00",
        "0000-12-31 23:59:59", "10000-01-01 00:00:00", "2026-03-05 24:00:00", "2026-03-05 23:60:00",
        "2026-03-05 23:59:60", "2026-03-05T10:00:00", "2026-03-05 10:00", "2026-3-05 10:00:00",
        " 2026-03-05 10:00:00", "2026-03-05 10:00:00 ", "2026-03-05 10:00:00.5",
        "+026-03-05 10:00:00"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateText::Parse(text), std::nullopt);
  }
}

TEST(DateTextTest, ServerTimesTakeExactlyTheServicePatternAndEndInUtc) {
  // Taking the offset away can change the day: 21:38 on 4 March at -09:30 is 07:08 on 5 March in
  // UTC.
  const std::vector<std::pair<const char*, DateTime>> good = {
      {"2024-03-05T07:08:09.000000+00:00", At(2024, 3, 5, 7, 8, 9)},
      {"2024-03-05T09:08:09.000000+02:00", At(2024, 3, 5, 7, 8, 9)},
      {"2024-03-04T21:38:09.123456-09:30", At(2024, 3, 5, 7, 8, 9, 123456)},
      {"2024-02-29T23:59:59.999999-00:00", At(2024, 2, 29, 23, 59, 59, 999999)},
      {"2024-03-01T00:30:00.000000+01:00", At(2024, 2, 29, 23, 30, 0)},
  };
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateText::ParseServer(text), expected);
  }
  // Six fraction digits and a signed offset with a colon are required; Z, three digits, +15:00 and
  // +02:60 are refused.
  for (const char* text : {
           "",
           "garbage",
           "2024-03-05T07:08:09+00:00",
           "2024-03-05T07:08:09.000+00:00",
           "2024-03-05T07:08:09.0000000+00:00",
           "2024-03-05T07:08:09.000000",
           "2024-03-05T07:08:09.000000Z",
           "2024-03-05T07:08:09.000000+0000",
           "2024-03-05T07:08:09.000000+15:00",
           "2024-03-05T07:08:09.000000+02:60",
           "2024-03-05 07:08:09.000000+00:00",
           "2025-02-29T07:08:09.000000+00:00",
           "2024-03-05T25:08:09.000000+00:00",
           "2024-03-05T07:08:09.00000a+00:00",
           "2024-03-05T07:08:09.000000+00:00 ",
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateText::ParseServer(text), std::nullopt);
  }
}

TEST(DateTextTest, IsoFormKeepsSevenFractionDigitsAndTheOffset) {
  // The time passed is already local, so the offset is written after it and not added: 11:00 stays
  // 11:00.
  EXPECT_EQ(DateText::FormatIso(At(2026, 3, 5, 11, 0, 0, 250000), hours{1}),
            "2026-03-05T11:00:00.2500000+01:00");
  EXPECT_EQ(DateText::FormatIso(At(2026, 3, 5, 4, 30, 0, 1), -(hours{5} + minutes{30})),
            "2026-03-05T04:30:00.0000010-05:30");
  EXPECT_EQ(DateText::FormatIso(At(2026, 3, 5, 10, 0, 0), seconds{0}),
            "2026-03-05T10:00:00.0000000+00:00");
}

// The profile keeps only what it can read back: a date outside the years 1 to 9999 is refused
// and the stored value stays; a date later than any clock reads as it stands.
TEST(StoredDateTest, KeepsOnlyDatesItCanReadBack) {
  auto store = engine::ProfileStore::InMemory();
  ASSERT_TRUE(WriteStoredDate(*store, "When", At(2027, 1, 10, 0, 0, 0)));
  // Both lie just outside the range: 23:00 on the last day of year 0, and noon on the first day of
  // year 10000.
  const DateTime yearZero = DateText::MinDate() - hours{1};
  const DateTime year10000 = sys_days{year{10000} / 1 / 1} + hours{12};
  for (const DateTime t : {yearZero, year10000}) {
    EXPECT_FALSE(WriteStoredDate(*store, "When", t));
    EXPECT_EQ(store->GetString("When"), "2027-01-10 00:00:00");
  }
  EXPECT_FALSE(WriteStoredDate(*store, "Fresh", year10000));
  EXPECT_FALSE(store->HasKey("Fresh"));

  ASSERT_TRUE(WriteStoredDate(*store, "Far", At(9999, 12, 31, 23, 59, 59)));
  EXPECT_EQ(ReadStoredDate(*store, "Far"), At(9999, 12, 31, 23, 59, 59));
  EXPECT_EQ(ReadStoredDate(*store, "Missing"), std::nullopt);
}

}  // namespace
}  // namespace deepfin
