// Kept at this path for the modules and documents that name it; the screen lives in
// ./background/BackgroundModal.js.
export * from "./background/BackgroundModal.js";
export { default } from "./background/BackgroundModal.js";
