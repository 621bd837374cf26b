// Readers of the MIBs a baseline may be: a MIB travix wrote, or the strict module travix-dump
// wrote. Each fills a placed tree with the nodes and objects it defines.
#pragma once

#include "placed_tree.h"

#include <cstddef>

// Whether the bytes are a MIB travix wrote (it starts "--file: ").
bool isTravixMib(const char* text, std::size_t length);

// The nodes and objects of a MIB travix wrote, `length` bytes at `text`, by their MIB names.
void readTravixMib(PlacedTree& tree, const char* text, std::size_t length);

// Whether the bytes are a strict SMIv2 module, as travix-dump writes one: its first line is
// "NAME DEFINITIONS ::= BEGIN".
bool isStrictModule(const char* text, std::size_t length);

// The nodes and objects of a strict module travix-dump wrote, by their descriptors: the header
// nodes (the build node is the MODULE-IDENTITY), the nodes and the objects, but not the
// conformance node and what is under it, which no definition file holds.
void readStrictModule(PlacedTree& tree, const char* text, std::size_t length);
