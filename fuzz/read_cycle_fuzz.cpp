// Property: any bytes, sent in any pieces, then read: every call returns 0
// or -1; each piece comes back rewritten exactly as the line-break rule says
// and otherwise unchanged; a successful read cycle hands out counts within
// the capacities, non-null strings whose sizes are their lengths plus one
// and fit their buffers, and element numbers from 1 to the elements walked.
//
// Input: four header bytes, then the document. The first header byte gives
// the number of pieces (1 to 4), the other three where the cuts fall, as
// fractions of what remains.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "support/line_break_reference.h"
#include "qeb_subparse.h"

namespace {

constexpr std::size_t kHeaderBytes = 4;

void checkHandedOut(const SubProtocolSlot &slot, const SubNode *nodes, uint32_t nodeCount,
                    const SubKeyValue *pairs, uint32_t pairCount) {
    QEB_FUZZ_CHECK(nodes == slot.nodes && pairs == slot.keyValues);
    QEB_FUZZ_CHECK(nodeCount <= slot.nodeCapacity);
    QEB_FUZZ_CHECK(pairCount <= slot.keyValueCapacity);
    const int32_t elements = slot.elementCounter;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const SubNode &cue = nodes[i];
        QEB_FUZZ_CHECK(cue.text != nullptr);
        QEB_FUZZ_CHECK(cue.textSize == std::strlen(cue.text) + 1);
        QEB_FUZZ_CHECK(cue.textSize <= cue.textCapacity);
        QEB_FUZZ_CHECK(cue.elementIndex >= 1 && cue.elementIndex <= elements);
    }
    for (uint32_t i = 0; i < pairCount; ++i) {
        const SubKeyValue &pair = pairs[i];
        QEB_FUZZ_CHECK(pair.key != nullptr && pair.value != nullptr);
        QEB_FUZZ_CHECK(pair.keySize == std::strlen(pair.key) + 1);
        QEB_FUZZ_CHECK(pair.valueSize == std::strlen(pair.value) + 1);
        QEB_FUZZ_CHECK(pair.keySize <= pair.keyCapacity);
        QEB_FUZZ_CHECK(pair.valueSize <= pair.valueCapacity);
        QEB_FUZZ_CHECK(pair.elementIndex >= 1 && pair.elementIndex <= elements);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static qeb_fuzz::PrintedOutput printed;
    static const bool inited = SUB_Parse_Init() == 0;
    QEB_FUZZ_CHECK(inited);
    if (size < kHeaderBytes) return 0;
    const std::size_t pieceCount = 1 + data[0] % 4;
    const uint8_t *document = data + kHeaderBytes;
    std::size_t remaining = size - kHeaderBytes;

    SubCreateAttr attr{};
    uint32_t handle = 0;
    QEB_FUZZ_CHECK(SUB_Parse_Create(&attr, &handle) == 0);
    bool sentAny = false;
    for (std::size_t p = 0; p < pieceCount; ++p) {
        const std::size_t length = p + 1 == pieceCount ? remaining : remaining * data[1 + p] / 256;
        std::vector<uint8_t> piece(document, document + length);
        std::vector<uint8_t> expected = piece;
        const int32_t status = SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size()));
        if (length == 0) {
            QEB_FUZZ_CHECK(status == -1);
        } else {
            QEB_FUZZ_CHECK(status == 0);
            qeb_test::rewriteAsSearchedFromTheStart(expected.data(), expected.size());
            sentAny = true;
        }
        QEB_FUZZ_CHECK(piece == expected);
        document += length;
        remaining -= length;
    }

    SubNode *nodes = nullptr;
    SubKeyValue *pairs = nullptr;
    uint32_t nodeCount = 7;
    uint32_t pairCount = 7;
    const int32_t status = SUB_Parse_ReadSubNodes(handle, 0, &nodes, &nodeCount, &pairs, &pairCount);
    QEB_FUZZ_CHECK(status == 0 || status == -1);
    if (status == 0) {
        QEB_FUZZ_CHECK(sentAny);
        checkHandedOut(subProtocol[handle], nodes, nodeCount, pairs, pairCount);
    } else if (sentAny) {
        QEB_FUZZ_CHECK(nodeCount == 0 && pairCount == 0);
    }
    QEB_FUZZ_CHECK(SUB_Parse_Destroy(handle) == 0);
    printed.take();
    return 0;
}
