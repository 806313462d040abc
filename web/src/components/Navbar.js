// Kept at this path for the modules and documents that name it; the code lives in ./app/Navbar.js.
export * from "./app/Navbar.js";
export { default } from "./app/Navbar.js";
