// Kept at this path for the modules and documents that name it; the code lives in ./bestiary/BestiarySection.js.
export * from "./bestiary/BestiarySection.js";
export { default } from "./bestiary/BestiarySection.js";
