// Kept at this path for the modules and documents that name it; the code lives in ../rules/character/plantfolk.js.
export * from "../rules/character/plantfolk.js";
