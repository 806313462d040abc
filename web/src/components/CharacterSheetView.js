// Kept at this path for the modules and documents that name it; the code lives in ./sheet/CharacterSheetView.js.
export * from "./sheet/CharacterSheetView.js";
export { default } from "./sheet/CharacterSheetView.js";
