// The QEB_SVR_ names of the entry points: plain forwards, so messages still
// name the SUB_Parse_ entry point.
#include "qeb_subparse.h"

extern "C" {

// Gives the entry points a second set of C names with the same parameters and results. No state is
// kept here, so a handle opened under one set works under the other, and a repeated init through
// either returns 0 without touching open handles.
int32_t QEB_SVR_SUB_Parse_Init(void) { return SUB_Parse_Init(); }
int32_t QEB_SVR_SUB_Parse_DeInit(void) { return SUB_Parse_DeInit(); }
int32_t QEB_SVR_SUB_Parse_Create(const SubCreateAttr *attr, uint32_t *outHandle) {
    return SUB_Parse_Create(attr, outHandle);
}
int32_t QEB_SVR_SUB_Parse_Destroy(uint32_t handle) { return SUB_Parse_Destroy(handle); }
int32_t QEB_SVR_SUB_Parse_Reset(uint32_t handle) { return SUB_Parse_Reset(handle); }
int32_t QEB_SVR_SUB_Parse_QuickQuitRequest(uint32_t handle) { return SUB_Parse_QuickQuitRequest(handle); }
// The piece is passed on uncopied, so the line-break rewrite changes the caller's own bytes.
int32_t QEB_SVR_SUB_Parse_SendData(uint32_t handle, void *data, uint32_t length) {
    return SUB_Parse_SendData(handle, data, length);
}
int32_t QEB_SVR_SUB_Parse_ReadSubNodes(uint32_t handle, int64_t timeBaseMs, SubNode **outNodes,
                                       uint32_t *outNodeCount, SubKeyValue **outKeyValues,
                                       uint32_t *outKeyValueCount) {
    return SUB_Parse_ReadSubNodes(handle, timeBaseMs, outNodes, outNodeCount, outKeyValues, outKeyValueCount);
}

}  // extern "C"
