/* A host of the promotion engine written in C: it asks the library's version, opens a catalogue with a
   Parameters file, evaluates one basket and prints each answer, freeing every string the library hands
   back. The library speaks UTF-16; the two small converters below are all a UTF-8 host needs.

     host PARAMS.xml BASKET.xml

   The basket file holds the APPLYPROMO input: a wrapper element with a PromoDocument child. Exit status
   0 when every call answered 0. */
#include <ZRIN_PROMOE_10.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* UTF-8 to NUL-terminated UTF-16; the caller frees the result. Input is taken to be valid UTF-8. */
static char16_t* ToUtf16(const char* text) {
  size_t length = strlen(text), out = 0, i = 0;
  char16_t* result = malloc((length + 1) * sizeof(char16_t));
  while (i < length) {
    unsigned char c = (unsigned char)text[i];
    unsigned long code = c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c & 0x07;
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    for (++i; extra > 0 && i < length; --extra, ++i) code = (code << 6) | ((unsigned char)text[i] & 0x3F);
    if (code >= 0x10000) {
      result[out++] = (char16_t)(0xD800 + ((code - 0x10000) >> 10));
      result[out++] = (char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      result[out++] = (char16_t)code;
    }
  }
  result[out] = 0;
  return result;
}

/* Prints a system string of the library as UTF-8 and frees it; NULL is the empty text. */
static void PrintAndFree(const char* label, char16_t* text) {
  uint32_t length = ZR_SysStringLen(text), i;
  printf("%s: ", label);
  for (i = 0; i < length; ++i) {
    unsigned long code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < length)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (code < 0x80)
      putchar((int)code);
    else if (code < 0x800)
      printf("%c%c", (int)(0xC0 | code >> 6), (int)(0x80 | (code & 0x3F)));
    else if (code < 0x10000)
      printf("%c%c%c", (int)(0xE0 | code >> 12), (int)(0x80 | ((code >> 6) & 0x3F)), (int)(0x80 | (code & 0x3F)));
    else
      printf("%c%c%c%c", (int)(0xF0 | code >> 18), (int)(0x80 | ((code >> 12) & 0x3F)),
             (int)(0x80 | ((code >> 6) & 0x3F)), (int)(0x80 | (code & 0x3F)));
  }
  putchar('\n');
  ZR_SysFreeString(text);
}

static char* ReadFile(const char* name) {
  FILE* file = fopen(name, "rb");
  char* text;
  long size;
  if (!file) return NULL;
  fseek(file, 0, SEEK_END);
  size = ftell(file);
  rewind(file);
  text = malloc((size_t)size + 1);
  text[fread(text, 1, (size_t)size, file)] = 0;
  fclose(file);
  return text;
}

/* Calls one export with a UTF-8 input; prints and frees both strings it answers. */
static int Call(const char* name, ZR_ServiceFn service, const char* input) {
  char16_t* text = ToUtf16(input);
  char16_t* result = NULL;
  char16_t* error = NULL;
  int32_t code = service(text, &result, &error);
  free(text);
  printf("%s returned %d\n", name, (int)code);
  PrintAndFree("  Result", result);
  PrintAndFree("  ErrorText", error);
  return code;
}

int main(int argc, char** argv) {
  char *parameters, *basket;
  int failed = 0;
  if (argc != 3) {
    fprintf(stderr, "usage: host PARAMS.xml BASKET.xml\n");
    return 2;
  }
  parameters = ReadFile(argv[1]);
  basket = ReadFile(argv[2]);
  if (!parameters || !basket) {
    fprintf(stderr, "host: cannot read %s\n", parameters ? argv[2] : argv[1]);
    return 2;
  }
  printf("header version %d.%d.%d\n", ZRIN_PROMOE_10_VERSION_MAJOR, ZRIN_PROMOE_10_VERSION_MINOR,
         ZRIN_PROMOE_10_VERSION_PATCH);
  failed |= Call("VERSION", VERSION, "") != 0;
  failed |= Call("OPEN", OPEN, parameters) != 0;
  failed |= Call("APPLYPROMO", APPLYPROMO, basket) != 0;
  failed |= Call("CLOSE", CLOSE, "") != 0;
  free(parameters);
  free(basket);
  return failed;
}
