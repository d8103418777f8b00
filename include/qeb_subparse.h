/*
 * qeb_subparse.h - subtitle parsing library, plain C interface.
 *
 * A player opens one handle per subtitle stream, pushes TTML text into it
 * with SUB_Parse_SendData and converts what it pushed with
 * SUB_Parse_ReadSubNodes, which hands back timed cues (SubNode) and the
 * attribute name/value pairs of the document's elements (SubKeyValue).
 *
 * Status: every entry point returns 0 on success and -1 on failure; every
 * failure prints its message.
 *
 * The TTML read. An element is timed by its own attributes whose names
 * contain "begin" or "end" (tts:end and endTime too), never by its parents';
 * dur is kept as a pair, so an element with begin and dur is refused. Two
 * time forms, fields of at most two digits: clock time hh:mm:ss:ff at 30
 * frames a second, and offset time ss.t with one tenth ("12.5s"; any unit is
 * read as seconds, "100.0s" and "00:00:01.500" are refused). A cue's text
 * is the element's first child when that is text: "Hello <span>world</span>"
 * gives "Hello". SUB_Parse_SendData turns each "<br/>", exactly these five
 * bytes, into white space unless it ends the piece; "<br />", "<BR/>" and a
 * "<br/>" at a piece's end stay tags, and the text behind them is lost.
 * White space is condensed (runs become one blank, xml:space is ignored).
 *
 * Bytes and encodings. Text and values are handed on as the XML reader
 * decodes them; raw bytes pass unchanged, invalid UTF-8 too, and nothing is
 * transcoded. A character reference keeps its character, as UTF-8, only
 * when the document reads as UTF-8: it starts with a UTF-8 byte order mark,
 * or its first declaration before the root element names no encoding or
 * UTF-8 (UTF8, any case). Otherwise (no declaration, ISO-8859-1, UTF-16...)
 * a reference becomes one byte, its number modulo 256: "&#x20A9;" arrives
 * as 0xA9, "&#xE9;" as the Latin-1 byte 0xE9, and "&#x100;" as a NUL that
 * ends the text there. UTF-16 documents are refused (-1).
 *
 * Threads. The library starts none. Each handle has its own lock; calls on
 * different handles run in parallel. The lock serialises calls, not cycles:
 * a handle belongs to one thread from its first SUB_Parse_SendData until
 * that thread has finished reading the arrays of its SUB_Parse_ReadSubNodes.
 * Measured: 8 threads sharing one handle, each sending and reading its own
 * one-cue document, got another thread's cue (or two) in 16 % to 23 % of
 * 40 000 cycles and nothing to read in 7 % to 10 % (three runs).
 * SUB_Parse_QuickQuitRequest never waits.
 *
 * SUB_Parse_Init and SUB_Parse_DeInit are not guarded and not counted: a
 * second Init changes nothing, and any user's DeInit ends the library for
 * every user in the process (their calls fail with "sub parase not init
 * yet.") without releasing open handles. Call each once, while nothing else
 * runs.
 *
 * Messages go to standard output only, through C stdio's stdout and its
 * buffering (never flushed by the library); nothing goes to standard error.
 *
 * Memory. A read cycle's heap peak, measured with valgrind massif on x86-64,
 * is 8.5 to 10.6 times the document held: the library's own buffers 2.3
 * to 3.4 times (held text 1.0, arrays 1.1 to 1.7, cue and pair strings 0.2
 * to 0.7; more attributes per element, more) and TinyXML's tree 5.7 to 8.3
 * times, released when the cycle ends. The caller's own copy of what it
 * sends comes on top. An open handle keeps at least 16 KiB of input buffer
 * and 256 entries of each array.
 *
 * Every SUB_Parse_<Name> is also exported as QEB_SVR_SUB_Parse_<Name>, with
 * the same arguments and result.
 */
#ifndef QEB_SUBPARSE_H
#define QEB_SUBPARSE_H

#include <pthread.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the library's exported interface; everything else stays hidden. */
#if defined(__GNUC__) || defined(__clang__)
#define QEB_SUBPARSE_API __attribute__((visibility("default")))
#else
#define QEB_SUBPARSE_API
#endif

/* Number of handle slots; a handle is a slot index 0 .. 15. */
#define SUB_PARSE_MAX_HANDLES 16

typedef struct SubProtocolSlot SubProtocolSlot;

/*
 * Pull-mode data source of formats that fetch their own input. Opaque here:
 * stored, tested for null and forwarded, never called. TTML handles take
 * their input through SUB_Parse_SendData and must pass null.
 */
typedef void (*SubReadCallback)(void);

/*
 * Parser of one subtitle format, installed in a slot at creation. Runs with
 * the slot's lock held; fills nodes/nodeCount and keyValues/keyValueCount.
 * Returns 0 on success, any other value on failure.
 */
typedef int32_t (*SubParseFn)(SubProtocolSlot *slot, SubReadCallback readCallback, int64_t timeBaseMs);

/*
 * Filled by the caller for SUB_Parse_Create; read only during that call.
 */
typedef struct SubCreateAttr {
    int32_t subType;            /* 0 = TTML, the only format accepted */
    SubReadCallback readCallback; /* must be null for TTML */
    uint32_t readCallbackArg;   /* kept beside the callback, never interpreted */
    int32_t timeOffsetMs;       /* added to every cue start on this handle */
    uint32_t userValue;         /* kept in the slot, never interpreted */
} SubCreateAttr;

/*
 * One timed cue. Owned by the handle: valid until the next
 * SUB_Parse_ReadSubNodes or SUB_Parse_Destroy on it; never freed by the caller.
 */
typedef struct SubNode {
    int64_t startMs;        /* begin + handle offset + time base */
    int32_t durationMs;     /* end - begin, computed in 32 bits */
    uint32_t textSize;      /* bytes of text including its NUL */
    uint32_t textCapacity;  /* bytes allocated at text */
    char *text;             /* NUL-terminated cue text */
    int32_t elementIndex;   /* element number, from 1 in document pre-order */
} SubNode;

/*
 * One attribute of an element, linked to cues by elementIndex. Owned by the
 * handle, with the same lifetime as SubNode.
 */
typedef struct SubKeyValue {
    int32_t elementIndex;   /* number of the element carrying the attribute */
    char *key;              /* attribute name as written, NUL-terminated */
    uint32_t keySize;       /* bytes of key including its NUL */
    uint32_t keyCapacity;   /* bytes allocated at key */
    char *value;            /* value with entities decoded, NUL-terminated */
    uint32_t valueSize;     /* bytes of value including its NUL */
    uint32_t valueCapacity; /* bytes allocated at value */
} SubKeyValue;

/*
 * State of one handle. Every field is guarded by lock, except inUse and
 * quitRequested, which are accessed atomically. Callers should treat the
 * slot as read-only and go through the entry points.
 */
struct SubProtocolSlot {
    pthread_mutex_t lock;       /* default attributes, not recursive */
    uint32_t inUse;             /* 1 while a handle owns the slot */
    int32_t subType;
    SubReadCallback readCallback;
    uint32_t readCallbackArg;
    SubParseFn parseFn;         /* TTML_Parse for type 0 */
    uint8_t *dataBuf;           /* input held since the last read cycle */
    uint32_t dataCapacity;
    uint32_t dataLength;
    SubNode *nodes;
    uint32_t nodeCapacity;
    uint32_t nodeCount;
    SubKeyValue *keyValues;
    uint32_t keyValueCapacity;
    uint32_t keyValueCount;
    uint32_t quitRequested;     /* set by SUB_Parse_QuickQuitRequest */
    int32_t timeOffsetMs;
    uint32_t userValue;
    int32_t elementCounter;     /* working counters of the element walk */
    uint32_t attributeCounter;
    uint32_t textCounter;
};

/* The table of handle slots; lives as long as the loaded library. */
QEB_SUBPARSE_API extern SubProtocolSlot subProtocol[SUB_PARSE_MAX_HANDLES];

/* 1 between SUB_Parse_Init and SUB_Parse_DeInit, else 0. */
QEB_SUBPARSE_API extern int32_t g_subParseInited;

/*
 * Prepares the table: zeroes it and initialises the 16 slot locks. A second
 * call while initialised changes nothing. Returns 0. Not thread-safe.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_Init(void);

/*
 * Tears the table down (destroys the slot locks). Destroy every handle
 * first: open handles are not released. -1 when not initialised.
 * Not thread-safe.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_DeInit(void);

/*
 * Opens a handle in the lowest free slot and writes its index to *outHandle.
 * attr is only read during the call. On failure *outHandle is not written.
 * Safe to call from several threads at once: each obtains its own slot.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_Create(const SubCreateAttr *attr, uint32_t *outHandle);

/*
 * Closes a handle and releases all its buffers; arrays handed out by the
 * last read cycle become invalid. Waits for work running on the handle.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_Destroy(uint32_t handle);

/* Drops input sent since the last read cycle. Results stay as they were. */
QEB_SUBPARSE_API int32_t SUB_Parse_Reset(uint32_t handle);

/*
 * Raises the handle's quit flag without taking its lock, so it may be
 * called while another thread converts on the handle. A running conversion
 * still finishes normally.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_QuickQuitRequest(uint32_t handle);

/*
 * Appends length bytes of TTML text to the handle's input. A document may
 * arrive in several pieces. Every "<br/>" in the piece that has at least one
 * byte after it is overwritten in place with white space, so data must be
 * writable. The bytes are copied; the caller keeps ownership of data.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_SendData(uint32_t handle, void *data, uint32_t length);

/*
 * Converts the input held for the handle as one document and consumes it,
 * whatever the outcome. On success writes the handle's cue and pair arrays
 * and their counts to the outputs; the arrays stay owned by the handle and
 * are valid until the next read cycle or SUB_Parse_Destroy on it. When the
 * conversion fails, writes 0 to both counts and leaves the array outputs
 * alone; when the call is refused before converting (a bad argument, a handle
 * not in use, nothing sent), all four outputs are left as they were.
 * timeBaseMs is added to the start of every cue.
 */
QEB_SUBPARSE_API int32_t SUB_Parse_ReadSubNodes(uint32_t handle, int64_t timeBaseMs,
                                                SubNode **outNodes, uint32_t *outNodeCount,
                                                SubKeyValue **outKeyValues, uint32_t *outKeyValueCount);

/*
 * The TTML parse function (a SubParseFn). Converts the slot's held text;
 * the caller holds the slot's lock. readCallback is ignored. A slot the
 * caller built itself may hold an exact-size dataBuf: its text is read no
 * further than dataCapacity and never written.
 */
QEB_SUBPARSE_API int32_t TTML_Parse(SubProtocolSlot *slot, SubReadCallback readCallback, int64_t timeBaseMs);

/* The same entry points under their second names. */
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_Init(void);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_DeInit(void);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_Create(const SubCreateAttr *attr, uint32_t *outHandle);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_Destroy(uint32_t handle);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_Reset(uint32_t handle);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_QuickQuitRequest(uint32_t handle);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_SendData(uint32_t handle, void *data, uint32_t length);
QEB_SUBPARSE_API int32_t QEB_SVR_SUB_Parse_ReadSubNodes(uint32_t handle, int64_t timeBaseMs,
                                                        SubNode **outNodes, uint32_t *outNodeCount,
                                                        SubKeyValue **outKeyValues,
                                                        uint32_t *outKeyValueCount);

#ifdef __cplusplus
}
#endif

#endif /* QEB_SUBPARSE_H */
