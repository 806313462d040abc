// Kept at this path for the modules and documents that name it; the code lives in ./treasure/TreasureGeneratorSection.js.
export * from "./treasure/TreasureGeneratorSection.js";
export { default } from "./treasure/TreasureGeneratorSection.js";
