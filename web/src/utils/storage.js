// Kept at this path for the modules and documents that name it; the code lives in ../persistence/storage.js and ../persistence/characterImport.js.
export * from "../persistence/storage.js";
export * from "../persistence/characterImport.js";
