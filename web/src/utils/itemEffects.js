// Kept at this path for the modules and documents that name it; the code lives in ../rules/core/itemEffects.js.
export * from "../rules/core/itemEffects.js";
