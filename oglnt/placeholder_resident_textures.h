// Placeholder for the release of a share group's resident-texture records with its list
// namespace, until texture residency builds them (that work replaces this header and
// placeholder_resident_textures.cpp): the records and their board memory go when the last
// context of the group releases the namespace.
#pragma once

struct VO_Context;
struct VO_ListNamespace;

// The namespace's resident-texture records and their board memory are released; none exist yet.
void VO_Placeholder_ReleaseResidentTextures(VO_Context* context, VO_ListNamespace* space);
