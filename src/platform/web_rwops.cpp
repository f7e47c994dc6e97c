// web_rwops.cpp -- SDL_RWops over files and memory for SDL_mixer in a web page, which the port only imitates
#include "platform/platform.h"

#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The port's own SDL_RWFromFile gives a handle only its own loaders read; SDL_mixer calls the
// read, seek and close functions of an SDL 1.2 SDL_RWops. These give it real ones.
static long file_seek(SDL_RWops *context, long offset, int whence)
{
    FILE *file = (FILE *)context->hidden.unknown.data1;
    // fseek reports only success or failure, so the new position that a seek must return comes
    // from ftell.
    if (fseek(file, offset, whence) != 0)
        return -1;
    return ftell(file);
}

static size_t file_read(SDL_RWops *context, void *ptr, size_t size, size_t count)
{
    return fread(ptr, size, count, (FILE *)context->hidden.unknown.data1);
}

static size_t file_write(SDL_RWops *context, const void *ptr, size_t size, size_t count)
{
    return fwrite(ptr, size, count, (FILE *)context->hidden.unknown.data1);
}

static int file_close(SDL_RWops *context)
{
    // The FILE is closed while the handle that holds its pointer still exists; its status is kept
    // until the handle is freed, and EOF becomes -1.
    int status = fclose((FILE *)context->hidden.unknown.data1);
    SDL_FreeRW(context);
    return status == 0 ? 0 : -1;
}

// A target outside the block is clamped rather than refused: in a block of 10 bytes, 20 back from
// the end gives position 0, and 5 past the end gives 10. A whence other than SEEK_SET or SEEK_CUR
// counts from the end.
static long memory_seek(SDL_RWops *context, long offset, int whence)
{
    Uint8 *base = context->hidden.mem.base;
    Uint8 *from = whence == SEEK_SET ? base : whence == SEEK_CUR ? context->hidden.mem.here : context->hidden.mem.stop;
    Uint8 *to = from + offset;
    if (to < base)
        to = base;
    if (to > context->hidden.mem.stop)
        to = context->hidden.mem.stop;
    context->hidden.mem.here = to;
    return (long)(to - base);
}

static size_t memory_read(SDL_RWops *context, void *ptr, size_t size, size_t count)
{
    size_t left = (size_t)(context->hidden.mem.stop - context->hidden.mem.here);
    // Only whole items are read: with 10 bytes left, size 4 and count 3 give 10 / 4 = 2 items, so
    // 8 bytes are copied and 2 stay unread. Dividing keeps size * count from overflowing, and size
    // 0 reads nothing instead of dividing by zero.
    size_t whole = size ? (left / size < count ? left / size : count) : 0;
    memcpy(ptr, context->hidden.mem.here, whole * size);
    context->hidden.mem.here += whole * size;
    return whole;
}

static size_t memory_write(SDL_RWops *context, const void *ptr, size_t size, size_t count)
{
    (void)context;
    (void)ptr;
    (void)size;
    (void)count;
    return 0; // the game writes nothing through SDL
}

static int memory_close(SDL_RWops *context)
{
    // Only the handle is freed. The block stays the caller's and must outlive the handle, which
    // points into it without a copy.
    SDL_FreeRW(context);
    return 0;
}

extern "C" SDL_RWops *SDL_AllocRW(void)
{
    return (SDL_RWops *)calloc(1, sizeof(SDL_RWops));
}

extern "C" void SDL_FreeRW(SDL_RWops *context)
{
    free(context);
}

extern "C" SDL_RWops *SDL_RWFromFile(const char *name, const char *mode)
{
    FILE *file = fopen(name, mode);
    SDL_RWops *context = file ? SDL_AllocRW() : NULL;
    if (!context) {
        // Both failures end here: when the file opened but no handle could be allocated, the file
        // must be closed or it would leak.
        if (file)
            fclose(file);
        SDL_SetError("Couldn't open %s", name);
        return NULL;
    }
    context->seek = file_seek;
    context->read = file_read;
    context->write = file_write;
    context->close = file_close;
    context->hidden.unknown.data1 = file;
    return context;
}

extern "C" SDL_RWops *SDL_RWFromConstMem(const void *memory, int size)
{
    SDL_RWops *context = SDL_AllocRW();
    if (!context)
        return NULL;
    context->seek = memory_seek;
    context->read = memory_read;
    context->write = memory_write;
    context->close = memory_close;
    // The cast drops const only to fit the field: memory_read copies out of the block and
    // memory_write leaves it alone.
    context->hidden.mem.base = (Uint8 *)memory;
    context->hidden.mem.here = context->hidden.mem.base;
    // One past the last byte, so stop - here is the number of bytes left.
    context->hidden.mem.stop = context->hidden.mem.base + size;
    return context;
}

extern "C" SDL_RWops *SDL_RWFromMem(void *memory, int size)
{
    // Writable memory gets the same read-only handle.
    return SDL_RWFromConstMem(memory, size);
}

// Numbers stored in a given byte order, read whole or as 0.
static Uint32 read_bytes(SDL_RWops *context, int count, int big_endian)
{
    Uint8 bytes[4] = {0, 0, 0, 0};
    // With items of 1 byte the result counts bytes. A short read returns 0, which a caller can't
    // tell from a stored 0, and the bytes it did get stay consumed.
    if (SDL_RWread(context, bytes, 1, count) != (size_t)count)
        return 0;
    Uint32 value = 0;
    // Bytes 0x12, 0x34 give 0x1234 in big-endian order, where the first is shifted by 8, and
    // 0x3412 in little-endian order, where the second is.
    for (int i = 0; i < count; i++)
        value |= (Uint32)bytes[i] << (8 * (big_endian ? count - 1 - i : i));
    return value;
}

extern "C" Uint16 SDL_ReadLE16(SDL_RWops *context) { return (Uint16)read_bytes(context, 2, 0); }
extern "C" Uint16 SDL_ReadBE16(SDL_RWops *context) { return (Uint16)read_bytes(context, 2, 1); }
extern "C" Uint32 SDL_ReadLE32(SDL_RWops *context) { return read_bytes(context, 4, 0); }
extern "C" Uint32 SDL_ReadBE32(SDL_RWops *context) { return read_bytes(context, 4, 1); }
