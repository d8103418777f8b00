// Messages of the TTML conversion, byte for byte (typos included). Unless a
// comment says otherwise they carry no line end.
#ifndef QEB_TTML_MESSAGES_H
#define QEB_TTML_MESSAGES_H

namespace qeb {
namespace msg {

// Document parse.
constexpr const char *kSlotNull = "pointer is null!";
constexpr const char *kDataInvalid = "orginal data is invalid!";
constexpr const char *kXmlError = "prase xml file error!";
constexpr const char *kWalkFailed = "call _TTML_Dump_Element failed!";
constexpr const char *kArrayGrowFailed = "realloc buffer failed!";

// Element walk.
constexpr const char *kAllocFailed = "alloc failed!";
constexpr const char *kSavePairFailed = "save key vp error!";  // a line after a cue's pair, bare otherwise
constexpr const char *kSaveCueFailed = "save sub node failed!";  // printed as a line
// "time stamp not correct,start:%lld,end:%lld!\n", in the three pieces
// around its numbers.
constexpr char kBadTimeStampStart[] = "time stamp not correct,start:";
constexpr char kBadTimeStampEnd[] = ",end:";
constexpr char kBadTimeStampClose[] = "!\n";

// Time expressions.
// "ms error check it:%d!", around its number.
constexpr char kFrameOutOfRangeStart[] = "ms error check it:";
constexpr char kFrameOutOfRangeClose[] = "!";
constexpr char kBadOffsetTime[] = "time format not correct!";
// "time format not correct:%d!" with each count of numbers the clock scan
// can stop at short of four (one goes on to the offset form): written as
// constants, since formatting them cost more than the scan.
constexpr char kBadClockTimeEndOfInput[] = "time format not correct:-1!";
constexpr char kBadClockTimeNone[] = "time format not correct:0!";
constexpr char kBadClockTimeTwo[] = "time format not correct:2!";
constexpr char kBadClockTimeThree[] = "time format not correct:3!";

}  // namespace msg
}  // namespace qeb

#endif
