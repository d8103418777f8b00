// Messages of the entry points, byte for byte (typos included), and the line
// number each check reports. Callers and tests rely on these exact bytes.
#ifndef QEB_SERVICE_MESSAGES_H
#define QEB_SERVICE_MESSAGES_H

namespace qeb {
namespace msg {

constexpr const char *kInvalidHandle = "[%s,line:%d],invalid handle number:%d.\n";
constexpr const char *kNotInited = "[%s,line:%d]sub parase not init yet.\n";
constexpr const char *kNullPointer = "[%s,line:%d]pointer parameter is NULL.\n";

// Printed as a line (puts adds the line end).
constexpr const char *kNotInUse = "protocol not in use!";
constexpr const char *kCallbackWithTtml = "ttml do not surport read data in callback!";
constexpr const char *kNoParseFunction = "parase function is null!";
constexpr const char *kMallocFailed = "malloc buffer failed!";
constexpr const char *kZeroLength = "copy len is zero!";
constexpr const char *kDataWithCallback = "do not insert data when read callback is valid!";
constexpr const char *kNoData = "no data here!";

// printf-style, carrying only the line ends written in them.
constexpr const char *kUnsupportedType = "do not surpport subtitle type:%d\n.\n";
constexpr const char *kTooManyHandles = "the sub num is max:%d\n";
constexpr const char *kGrowFailed = "remalloc size:%d failed!\n";
constexpr const char *kParseFailed = "prase data failed:%x!\n";

}  // namespace msg

// Line numbers reported by the "[%s,line:%d]" checks, fixed per check.
namespace line {

constexpr int kDeInitNotInited = 77;
constexpr int kCreateAttrNull = 96;
constexpr int kCreateOutHandleNull = 97;
constexpr int kCreateNotInited = 98;
constexpr int kDestroyBadHandle = 201;
constexpr int kDestroyNotInited = 202;
constexpr int kSendBadHandle = 286;
constexpr int kSendNotInited = 287;
constexpr int kSendDataNull = 288;
constexpr int kResetBadHandle = 341;
constexpr int kResetNotInited = 342;
constexpr int kReadBadHandle = 366;
constexpr int kReadNotInited = 367;
constexpr int kReadNodesNull = 368;
constexpr int kReadPairsNull = 369;
constexpr int kQuitBadHandle = 420;
constexpr int kQuitNotInited = 421;

}  // namespace line
}  // namespace qeb

#endif
