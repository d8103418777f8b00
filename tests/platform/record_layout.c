/*
 * Compile-time layout of the public records as a C compiler (the player's
 * language) sees the header: a reordered field or a changed field type
 * fails the build. Also records what this compiler chose, for the C++ test
 * to compare against its own view.
 */
#include <stddef.h>

#include "platform/record_fields.h"

/* Pointers are 4 bytes on 32-bit ARM and 8 on x86-64; the expected layouts
   below follow from that, so a target with other widths must be looked at
   before it is trusted. */
#if defined(__arm__)
_Static_assert(sizeof(void *) == 4, "32-bit ARM has 4-byte pointers");
#elif defined(__x86_64__)
_Static_assert(sizeof(void *) == 8, "x86-64 has 8-byte pointers");
#else
#error "record layout not checked on this architecture"
#endif
_Static_assert(sizeof(SubReadCallback) == sizeof(void *) && sizeof(SubParseFn) == sizeof(void *),
               "function pointers as wide as data pointers");

#define QEB_ALIGN_UP(offset, alignment) (((offset) + (alignment)-1) / (alignment) * (alignment))
#define QEB_MAX(a, b) ((a) > (b) ? (a) : (b))

/* Expected place of every field: right after the previous one, rounded up
   to the field type's own alignment; the record's alignment is the largest
   of its fields'. Chained as enumerators so the whole layout is known to
   the compiler, never read back from the header. */
#define QEB_EXPECTED_PLACE(record, field, type, previous)                                              \
    qeb_at_##record##_##field = QEB_ALIGN_UP(qeb_end_##record##_##previous, _Alignof(type)),             \
    qeb_end_##record##_##field = qeb_at_##record##_##field + sizeof(type),                               \
    qeb_align_##record##_##field = QEB_MAX(qeb_align_##record##_##previous, _Alignof(type)),
enum QebExpectedPlaces {
    qeb_end_SubCreateAttr_none = 0, qeb_align_SubCreateAttr_none = 1,
    qeb_end_SubNode_none = 0, qeb_align_SubNode_none = 1,
    qeb_end_SubKeyValue_none = 0, qeb_align_SubKeyValue_none = 1,
    qeb_end_SubProtocolSlot_none = 0, qeb_align_SubProtocolSlot_none = 1,
    QEB_RECORD_FIELDS(QEB_EXPECTED_PLACE)
};

/* The field has exactly its type (not only its width) and sits where the
   chain puts it. */
#define QEB_CHECK_FIELD(record, field, type, previous)                                                   \
    _Static_assert(_Generic(((record *)0)->field, type: 1, default: 0), #record "." #field " is " #type); \
    _Static_assert(offsetof(record, field) == qeb_at_##record##_##field,                                 \
                   #record "." #field " follows " #previous);
QEB_RECORD_FIELDS(QEB_CHECK_FIELD)

/* Nothing after the last field but the tail padding its alignment needs. */
#define QEB_CHECK_SIZE(record, last)                                                                     \
    _Static_assert(sizeof(record) ==                                                                     \
                       QEB_ALIGN_UP(qeb_end_##record##_##last, qeb_align_##record##_##last),             \
                   #record " ends after " #last);                                                        \
    _Static_assert(_Alignof(record) == qeb_align_##record##_##last, #record " alignment");
QEB_CHECK_SIZE(SubCreateAttr, userValue)
QEB_CHECK_SIZE(SubNode, elementIndex)
QEB_CHECK_SIZE(SubKeyValue, valueCapacity)
QEB_CHECK_SIZE(SubProtocolSlot, textCounter)

#define QEB_FIELD_PLACE_ROW(record, field, type, previous) \
    {#record, #field, offsetof(record, field), sizeof(((record *)0)->field)},
const QebFieldPlace qebFieldPlacesSeenByC[] = {QEB_RECORD_FIELDS(QEB_FIELD_PLACE_ROW){NULL, NULL, 0, 0}};

#define QEB_RECORD_SIZE_ROW(record) {#record, NULL, 0, sizeof(record)},
const QebFieldPlace qebRecordSizesSeenByC[] = {
    QEB_RECORD_SIZE_ROW(SubCreateAttr) QEB_RECORD_SIZE_ROW(SubNode) QEB_RECORD_SIZE_ROW(SubKeyValue)
        QEB_RECORD_SIZE_ROW(SubProtocolSlot){NULL, NULL, 0, 0}};
