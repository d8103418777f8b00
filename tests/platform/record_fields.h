/*
 * The four records that cross the C interface, field by field in the order
 * the interface fixes, with each field's type. One table for the C and the
 * C++ layout checks, so both hold the header to the same list.
 *
 * F(record, field, type, previous): previous is the field declared just
 * before (none for the first), which lets the C check chain its offsets in
 * constant expressions.
 */
#ifndef QEB_TESTS_RECORD_FIELDS_H
#define QEB_TESTS_RECORD_FIELDS_H

#include "qeb_subparse.h"

#define QEB_SUB_CREATE_ATTR_FIELDS(F)                              \
    F(SubCreateAttr, subType, int32_t, none)                       \
    F(SubCreateAttr, readCallback, SubReadCallback, subType)       \
    F(SubCreateAttr, readCallbackArg, uint32_t, readCallback)      \
    F(SubCreateAttr, timeOffsetMs, int32_t, readCallbackArg)       \
    F(SubCreateAttr, userValue, uint32_t, timeOffsetMs)

#define QEB_SUB_NODE_FIELDS(F)                                     \
    F(SubNode, startMs, int64_t, none)                             \
    F(SubNode, durationMs, int32_t, startMs)                       \
    F(SubNode, textSize, uint32_t, durationMs)                     \
    F(SubNode, textCapacity, uint32_t, textSize)                   \
    F(SubNode, text, char *, textCapacity)                         \
    F(SubNode, elementIndex, int32_t, text)

#define QEB_SUB_KEY_VALUE_FIELDS(F)                                \
    F(SubKeyValue, elementIndex, int32_t, none)                    \
    F(SubKeyValue, key, char *, elementIndex)                      \
    F(SubKeyValue, keySize, uint32_t, key)                         \
    F(SubKeyValue, keyCapacity, uint32_t, keySize)                 \
    F(SubKeyValue, value, char *, keyCapacity)                     \
    F(SubKeyValue, valueSize, uint32_t, value)                     \
    F(SubKeyValue, valueCapacity, uint32_t, valueSize)

#define QEB_SUB_PROTOCOL_SLOT_FIELDS(F)                            \
    F(SubProtocolSlot, lock, pthread_mutex_t, none)                \
    F(SubProtocolSlot, inUse, uint32_t, lock)                      \
    F(SubProtocolSlot, subType, int32_t, inUse)                    \
    F(SubProtocolSlot, readCallback, SubReadCallback, subType)     \
    F(SubProtocolSlot, readCallbackArg, uint32_t, readCallback)    \
    F(SubProtocolSlot, parseFn, SubParseFn, readCallbackArg)       \
    F(SubProtocolSlot, dataBuf, uint8_t *, parseFn)                \
    F(SubProtocolSlot, dataCapacity, uint32_t, dataBuf)            \
    F(SubProtocolSlot, dataLength, uint32_t, dataCapacity)         \
    F(SubProtocolSlot, nodes, SubNode *, dataLength)               \
    F(SubProtocolSlot, nodeCapacity, uint32_t, nodes)              \
    F(SubProtocolSlot, nodeCount, uint32_t, nodeCapacity)          \
    F(SubProtocolSlot, keyValues, SubKeyValue *, nodeCount)        \
    F(SubProtocolSlot, keyValueCapacity, uint32_t, keyValues)      \
    F(SubProtocolSlot, keyValueCount, uint32_t, keyValueCapacity)  \
    F(SubProtocolSlot, quitRequested, uint32_t, keyValueCount)     \
    F(SubProtocolSlot, timeOffsetMs, int32_t, quitRequested)       \
    F(SubProtocolSlot, userValue, uint32_t, timeOffsetMs)          \
    F(SubProtocolSlot, elementCounter, int32_t, userValue)         \
    F(SubProtocolSlot, attributeCounter, uint32_t, elementCounter) \
    F(SubProtocolSlot, textCounter, uint32_t, attributeCounter)

#define QEB_RECORD_FIELDS(F)          \
    QEB_SUB_CREATE_ATTR_FIELDS(F)     \
    QEB_SUB_NODE_FIELDS(F)            \
    QEB_SUB_KEY_VALUE_FIELDS(F)       \
    QEB_SUB_PROTOCOL_SLOT_FIELDS(F)

/* Where one compiler put a field, as a row any language can read. */
typedef struct QebFieldPlace {
    const char *record;
    const char *field;
    unsigned long offset;
    unsigned long size;
} QebFieldPlace;

#ifdef __cplusplus
extern "C" {
#endif
/* Filled by the C translation unit record_layout.c; each ends with a row
   whose record is null. Record rows have a null field and the record's size. */
extern const QebFieldPlace qebFieldPlacesSeenByC[];
extern const QebFieldPlace qebRecordSizesSeenByC[];
#ifdef __cplusplus
}
#endif

#endif
