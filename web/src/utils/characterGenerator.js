// Kept at this path for the modules and documents that name it; the code lives in ../rules/character/randomCharacter.js.
export * from "../rules/character/randomCharacter.js";
