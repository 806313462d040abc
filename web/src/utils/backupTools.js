// Kept at this path for the modules and documents that name it; the code lives in ../persistence/backups.js.
export * from "../persistence/backups.js";
