// Kept at this path for the modules and documents that name it; the code lives in ../rules/skills/magineer.js.
export * from "../rules/skills/magineer.js";
