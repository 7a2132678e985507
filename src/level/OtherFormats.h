// Readers and writers of the level-set formats beyond plain text. Each reader answers like
// LoadTextLevelSet: 0 read, 1 cannot open or read, 2 not this format, 3 newer version;
// each writer returns false when the file could not be written.
#pragma once

#include "level/PlvLevelSet.h"
#include "level/XmlLevelSet.h"
#include "level/ForeignTextFormats.h"
#include "level/ByteLayoutFormats.h"
#include "level/LevelPack.h"
