// Loaded with --import before every unit test file: installs the import-map resolver.
import { register } from "node:module";

register("./resolve-hooks.mjs", import.meta.url);
