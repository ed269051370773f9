// SampleCodec: the suite's raw sample formats and their conversion to reals.
//
// A raw sample file holds packed little-endian samples of one data type. The
// natural value of a sample is the stored number itself (no scaling); the
// calibration to physical units is the reader's business.
//
//   code  type     bytes
//   1     int8     1
//   2     int16    2
//   3     int32    4
//   4     float32  4   (IEEE 754 binary32)
//   5     float64  8   (IEEE 754 binary64)
//
// The source pointer needs no particular alignment: samples are assembled
// byte by byte, so the functions work on any mapped or buffered data.
#pragma once

// Data type codes of the raw sample formats.
enum SampleCodecType : int {
    kSampleInt8 = 1,
    kSampleInt16 = 2,
    kSampleInt32 = 3,
    kSampleFloat32 = 4,
    kSampleFloat64 = 5,
};

// Stores the size in bytes of one sample of nDataType into *pnBytes.
// Returns 1 for a known code; for an unknown code stores 0 and returns 0.
// pnBytes may be null (the function then only tells whether the code is known).
int SampleCodecBytesPerSample(int nDataType, int* pnBytes);

// Converts nCount samples of nDataType from pSource into pdDest[0 .. nCount-1].
//
// nStride is the distance, in samples, between two samples that are read:
// destination element i comes from source sample i * nStride. 1 reads packed
// samples (a file of one channel); c reads channel 0 of c interleaved
// channels (pass pSource advanced by k samples for channel k). It must be >= 1.
//
// pnMin and pnMax, each of which may be null, receive the smallest and the
// largest natural value converted, rounded to the nearest integer and limited
// to the 32-bit range. NaN samples are left out; with nCount = 0 (or only NaN
// samples) both get 0.
//
// Returns 1 on success. Returns 0 and writes nothing (neither the row nor the
// two integers) for an unknown code, nCount < 0, nStride < 1, or a null
// pointer with nCount > 0.
int SampleCodecConvert(int nDataType, double* pdDest, const void* pSource, int nCount, int nStride, int* pnMin,
                       int* pnMax);
