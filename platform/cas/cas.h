#pragma once

/* The CAS library: the way from an application to the fax driver that is resident on the drive PC_DRIVE.
   It can be used from C, and from any number of threads and processes at once. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    uint16_t ax, bx, cx, dx, si, di;
} CasRegisters;

/* Issues INT 2Fh. `buffer` is what DS:DX (DS:DI for 19h) addresses: copied in, and copied back.
   Returns 0, or -1 when no driver answers on the id in AH. A buffer too small for the call gives AX = -522.
   After function 07h, BX is an open file descriptor of the caller. */
int CasCall(CasRegisters* registers, void* buffer, size_t size);

/* Returns 1 when a driver answers on this id, and 0 when none does. */
int16_t CasInstalled(uint16_t multiplexId);

/* Fills the 256 bytes of `block` with the driver's external data block (function 0Eh).
   Returns 0, or -1 when no driver answers, or the driver's error code. */
int16_t CasGetExternalData(uint16_t multiplexId, void* block);

/* Ends an application's use of the library. The driver stays resident. */
void CasRelease(void);

#ifdef __cplusplus
}
#endif
