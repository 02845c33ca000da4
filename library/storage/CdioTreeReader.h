#pragma once

#include "core/String.h"
#include "storage/DiscEntry.h"

#include <memory>
#include <string>

namespace KOLVO {

class DiscTrack;

// What a disc image's file system holds: its tree and its label.
struct CdioTree {
    std::unique_ptr<DiscEntry> root;
    // The volume identifier, from the Joliet descriptor when the image has
    // one (that is the label Windows showed), else the primary one.
    String label;
};

// Reads the whole file system of a data track once, at mount time, and checks
// every size, offset and name against the image before anything of it is
// used: names come from the Joliet tree when there is one, else from the
// primary tree with its Rock Ridge names where present. False, with one
// line saying what is wrong in problem, for an image that is not sound.
bool ReadCdioTree(const DiscTrack& track, CdioTree& tree, std::string& problem);

} // namespace KOLVO
