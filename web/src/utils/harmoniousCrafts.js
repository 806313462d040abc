// Kept at this path for the modules and documents that name it; the code lives in ../rules/skills/harmoniousCrafts.js.
export * from "../rules/skills/harmoniousCrafts.js";
