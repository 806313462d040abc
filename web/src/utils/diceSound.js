// Kept at this path for the modules and documents that name it; the code lives in ../sound/diceSound.js.
export * from "../sound/diceSound.js";
