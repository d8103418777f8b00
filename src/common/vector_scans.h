// Whether the byte scans (line-break rewrite, nesting guard) take x86's
// SSE2 steps. With QEB_PORTABLE_SCANS an x86 build runs the portable steps
// that other targets such as 32-bit ARM run, so that the sanitizer builds
// test that code too.
#ifndef QEB_COMMON_VECTOR_SCANS_H
#define QEB_COMMON_VECTOR_SCANS_H

#if defined(__SSE2__) && !defined(QEB_PORTABLE_SCANS)
#define QEB_SSE2_SCANS 1
#endif

#endif
