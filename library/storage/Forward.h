/*
 * Declares the storage classes by name, so headers can mention them in pointers and references
 * without including one another. Code that creates one or calls its members needs the full
 * definition.
 */
#pragma once

namespace KOLVO {

class CdioDirectory;
class CdioFile;
class CdioStorageFactory;
class CdioVolume;
class Config;
class Descriptor;
class Directory;
class DirectoryElement;
class DiscEntry;
class DiscTrack;
class File;
class MonolithTree;
class MonolithTreeDirectory;
class MonolithTreeEntry;
class MonolithTreeFile;
class Path;
class PosixDirectory;
class PosixFile;
class PosixProtocolDirectory;
class PosixStorageFactory;
class RootDirectory;
class StorageFactory;
class TarnChunk;
class TarnFile;
class TarnStorageDirectory;
class TarnStorageFactory;
class TarnStorageFile;
class TarnStorageVolume;
class TextLocale;
class Volume;

} // namespace KOLVO
