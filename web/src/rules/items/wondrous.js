// Wondrous treasures: every one shares the core name "Artifact", so the object its table line
// names ("Wondrous effect: Magic rope: thirty feet …") is what tells one from another.
import { listOf } from "../core/records.js";

const WONDROUS_LINE = /^Wondrous effect: ([^:()]+?)\s*(?:\([^)]*\))?: /;
const MINOR_WORDS = new Set(["of", "the", "a", "an", "and"]);

/** The object a wondrous treasure's line names ("Magic rope"), or "" when it names none. */
export function wondrousObject(treasure) {
  for (const text of listOf(treasure?.effects)) {
    const match = typeof text === "string" && WONDROUS_LINE.exec(text);
    if (match) return match[1];
  }
  return "";
}

/** "Boots of the soft landing" as a name: "Boots of the Soft Landing". */
export function titleCased(text) {
  return text
    .split(" ")
    .map((word, i) => (i > 0 && MINOR_WORDS.has(word) ? word : word.charAt(0).toUpperCase() + word.slice(1)))
    .join(" ");
}

/**
 * A generated wondrous name with the shared "Artifact" swapped for the item's own object, for
 * treasures stored before names carried it; any other name as it is.
 */
export function wondrousName(treasure, name) {
  if (treasure?.itemType !== "Wondrous" || !/\bArtifact\b/.test(name)) return name;
  const object = wondrousObject(treasure);
  return object ? name.replace(/\bArtifact\b/, titleCased(object)) : name;
}
