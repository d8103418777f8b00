// Layout of the public records as the library's own language sees the
// header: each field at the place its order and its type's width and
// alignment give, exactly its type, and in the same place a C compiler put
// it (record_layout.c). A mismatch between C and C++ would corrupt every
// record the player and the library exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/record_fields.h"

namespace qeb_test {
namespace {

struct FieldRow {
    const char *record;
    const char *field;
    const char *typeName;
    std::size_t offset;      // where this compiler put the field
    std::size_t size;        // sizeof the field as declared
    std::size_t typeSize;    // sizeof the type the interface fixes
    std::size_t typeAlign;   // alignof that type
    bool exactType;          // declared with exactly that type
};

#define QEB_FIELD_ROW(record, field, type, previous)                                          \
    FieldRow{#record, #field, #type, offsetof(record, field), sizeof(record::field), sizeof(type), \
             alignof(type), std::is_same<decltype(record::field), type>::value},
const std::vector<FieldRow> kFields = {QEB_RECORD_FIELDS(QEB_FIELD_ROW)};

// Field count. A field added where the record had padding moves no listed
// field and no size, so the checks below would not see it; counting the
// record's fields does. AnyField converts to every type a C header can give
// a field: scalars, data and function pointers, structs and unions (the
// pthread_mutex_t in SubProtocolSlot is initialised whole, so no brace
// elision spreads initialisers into it). Record{AnyField x N} is well-formed
// for N up to the number of fields and ill-formed beyond it. An array field
// would take one initialiser per element; no listed record has one, and an
// added array still raises the count.
struct AnyField {
    template <typename T>
    constexpr operator T() const noexcept;  // never defined: only named in decltype
};

template <typename Record, typename Indices, typename = void>
struct BraceInitialisable : std::false_type {};
template <typename Record, std::size_t... Index>
struct BraceInitialisable<Record, std::index_sequence<Index...>,
                          std::void_t<decltype(Record{(static_cast<void>(Index), AnyField{})...})>>
    : std::true_type {};

// The largest N up to kMaxFields for which Record{AnyField x N} compiles.
constexpr std::size_t kMaxFields = 64;
template <typename Record, std::size_t N = kMaxFields>
constexpr std::size_t fieldCount() {
    if constexpr (N == 0)
        return 0;
    else if constexpr (BraceInitialisable<Record, std::make_index_sequence<N>>::value)
        return N;
    else
        return fieldCount<Record, N - 1>();
}

template <typename Record>
constexpr std::size_t listedFieldCount() {
#define QEB_LISTED_FIELD(record, field, type, previous) +(std::is_same<Record, record>::value ? 1 : 0)
    return 0 QEB_RECORD_FIELDS(QEB_LISTED_FIELD);
#undef QEB_LISTED_FIELD
}

#define QEB_CHECK_FIELD_COUNT(record)                                                            \
    static_assert(std::is_aggregate<record>::value, #record " is an aggregate");                 \
    static_assert(!BraceInitialisable<record, std::make_index_sequence<kMaxFields + 1>>::value,  \
                  #record " has more fields than fieldCount looks for");                         \
    static_assert(fieldCount<record>() == listedFieldCount<record>(),                            \
                  #record " has a field that record_fields.h does not list, or lacks a listed one");
QEB_CHECK_FIELD_COUNT(SubCreateAttr)
QEB_CHECK_FIELD_COUNT(SubNode)
QEB_CHECK_FIELD_COUNT(SubKeyValue)
QEB_CHECK_FIELD_COUNT(SubProtocolSlot)
#undef QEB_CHECK_FIELD_COUNT

// The counter itself on records of known counts, with the kinds of field
// the public records hold, so a counter that always agreed with the list
// would fail here.
struct CountProbeOne {
    pthread_mutex_t lock;
};
struct CountProbeFive {
    int32_t a;
    SubReadCallback callback;
    pthread_mutex_t lock;
    SubParseFn parse;
    char *text;
};
static_assert(fieldCount<CountProbeOne>() == 1, "a lone union field counts once");
static_assert(fieldCount<CountProbeFive>() == 5, "function pointers and unions count once each");

struct RecordRow {
    const char *record;
    std::size_t size;
    std::size_t align;
};
const std::vector<RecordRow> kRecords = {{"SubCreateAttr", sizeof(SubCreateAttr), alignof(SubCreateAttr)},
                                         {"SubNode", sizeof(SubNode), alignof(SubNode)},
                                         {"SubKeyValue", sizeof(SubKeyValue), alignof(SubKeyValue)},
                                         {"SubProtocolSlot", sizeof(SubProtocolSlot), alignof(SubProtocolSlot)}};

std::size_t alignUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// The layout that field order and type widths imply: expected offset of
// every field, then the size and alignment of every record.
struct ExpectedLayout {
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> sizes;
    std::vector<std::size_t> aligns;
};

ExpectedLayout expectedLayout() {
    ExpectedLayout layout;
    for (const RecordRow &record : kRecords) {
        std::size_t end = 0;
        std::size_t align = 1;
        for (const FieldRow &field : kFields) {
            if (std::strcmp(field.record, record.record) != 0) continue;
            const std::size_t at = alignUp(end, field.typeAlign);
            layout.offsets.push_back(at);
            end = at + field.typeSize;
            align = std::max(align, field.typeAlign);
        }
        layout.sizes.push_back(alignUp(end, align));
        layout.aligns.push_back(align);
    }
    return layout;
}

// kFields grouped by record in kRecords order, which expectedLayout relies on.
TEST(RecordLayout, TableListsRecordsInOrder) {
    std::size_t recordIndex = 0;
    for (const FieldRow &field : kFields) {
        while (recordIndex < kRecords.size() && std::strcmp(field.record, kRecords[recordIndex].record) != 0)
            ++recordIndex;
        ASSERT_LT(recordIndex, kRecords.size()) << field.record << "." << field.field;
    }
}

TEST(RecordLayout, FieldsSitWhereOrderAndWidthsPutThem) {
    const ExpectedLayout layout = expectedLayout();
    ASSERT_EQ(layout.offsets.size(), kFields.size());
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const FieldRow &field = kFields[i];
        SCOPED_TRACE(std::string(field.record) + "." + field.field);
        EXPECT_TRUE(field.exactType) << "declared with another type than " << field.typeName;
        EXPECT_EQ(field.size, field.typeSize);
        EXPECT_EQ(field.offset, layout.offsets[i]);
    }
}

TEST(RecordLayout, RecordsEndWithTheirAlignmentPadding) {
    const ExpectedLayout layout = expectedLayout();
    for (std::size_t i = 0; i < kRecords.size(); ++i) {
        SCOPED_TRACE(kRecords[i].record);
        EXPECT_EQ(kRecords[i].size, layout.sizes[i]);
        EXPECT_EQ(kRecords[i].align, layout.aligns[i]);
    }
}

TEST(RecordLayout, CAndCxxCompilersAgree) {
    std::size_t i = 0;
    for (; qebFieldPlacesSeenByC[i].record != nullptr; ++i) {
        ASSERT_LT(i, kFields.size());
        const QebFieldPlace &seenByC = qebFieldPlacesSeenByC[i];
        SCOPED_TRACE(std::string(seenByC.record) + "." + seenByC.field);
        EXPECT_STREQ(seenByC.record, kFields[i].record);
        EXPECT_STREQ(seenByC.field, kFields[i].field);
        EXPECT_EQ(seenByC.offset, kFields[i].offset);
        EXPECT_EQ(seenByC.size, kFields[i].size);
    }
    EXPECT_EQ(i, kFields.size());
    std::size_t r = 0;
    for (; qebRecordSizesSeenByC[r].record != nullptr; ++r) {
        ASSERT_LT(r, kRecords.size());
        EXPECT_STREQ(qebRecordSizesSeenByC[r].record, kRecords[r].record);
        EXPECT_EQ(qebRecordSizesSeenByC[r].size, kRecords[r].size) << kRecords[r].record;
    }
    EXPECT_EQ(r, kRecords.size());
}

// Pointer width decides the layouts above: 4 bytes on the 32-bit ARM
// target, 8 on x86-64 hosts. The sizes are printed for the build log.
TEST(RecordLayout, PointerWidthOfTheTarget) {
#if defined(__arm__)
    EXPECT_EQ(sizeof(void *), 4u);
    const char *target = "32-bit ARM";
#elif defined(__x86_64__)
    EXPECT_EQ(sizeof(void *), 8u);
    const char *target = "x86-64";
#else
    const char *target = "unchecked architecture";
    ADD_FAILURE() << "pointer width not checked on this architecture";
#endif
    for (const RecordRow &record : kRecords)
        std::printf("record size on %s (%zu-byte pointers): %s %zu bytes\n", target, sizeof(void *),
                    record.record, record.size);
}

}  // namespace
}  // namespace qeb_test
