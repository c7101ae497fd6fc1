#pragma once

/* Mosswick turns a rich-text mail body into messaging items: plain text of at most 80 columns, fax images, and a file
   for each embedded image. For C and C++; link with libmosswick.so.

   Paths are host paths in which '\' also separates; one with a drive letter lies under PC_DRIVE.
   A second conversion must not start while one runs. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A stream of composite-data records, in memory or in a file. */
typedef struct NoteBody {
    uint32_t byteCount; /* The size of `data`. */
    const void* data;   /* Null when the body is in a file. */
    uint32_t reserved;  /* Not read. */
    const char* path;   /* Used when `data` is null. The file must be writable, though it is not changed. */
} NoteBody;

/* The results of CDCONVNOTEBODY. */
enum {
    MOSSWICK_OK = 0,
    /* The body is malformed or asks for far too much output (32 MB and 64 times its own size), memory ran out, an
       item's file could not be made, or the list file could not be written. */
    MOSSWICK_CONVERSION_ERROR = 1,
    /* The body file or the list file could not be opened or created, or an item's path would exceed 100 characters. */
    MOSSWICK_CANNOT_OPEN = 22,
    /* A body in memory could not be written to its temporary file, "~VIMBUF.CD" in the current directory. */
    MOSSWICK_CANNOT_WRITE = 27
};

/* A buffer of this size holds any list path. */
enum { MOSSWICK_LIST_PATH_SIZE = 103 };

/* Converts `body`. `subject`, which may be null, is the title of the first text item; one of more than 60 characters
   is cut there and also written out at the top of that item.

   All files go to the work directory: that of the body file, or the current directory for a body in memory.
   `listPath` gets the path of the list file, "~VIMOUT.HLT", which has a line "path;type;title" and CR LF for each item:

     type 1  text, in ~VIM<n>.HIL. Past 20480 bytes it goes on in a further item, whose title begins with "CO: ".
             The first line is "^B70". "^C" and two digits change the font, and "^^" stands for "^".
     type 4  a fax, in ~VIM<n>.HIL, which is its PCX image.
     type 3  an embedded image, in GRF<nnn>.PCX, .TIF or .CGM. These come last.

   The caller takes over the list file and all files named in it. After a failure none of them is left. */
int32_t CDCONVNOTEBODY(const char* subject, const NoteBody* body, char* listPath);

/* Always 1. */
int16_t CDISREALMOSSWICK(void);

#ifdef __cplusplus
}
#endif
