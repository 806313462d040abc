// Kept at this path for the modules and documents that name it; the code lives in ../rules/followers/necromancy.js.
export * from "../rules/followers/necromancy.js";
