#pragma once
// Puts DecodeTagText under TagLib's Latin-1 texts: ID3v1 fields and ID3v2
// frames that declare Latin-1, which taggers fill with UTF-8 or a local code
// page as often as with Latin-1.

// Idempotent and safe from several threads; every reading calls it first.
void InstallTagTextHooks();
