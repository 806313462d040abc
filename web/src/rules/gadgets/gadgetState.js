// A gadget's worn/deployed state is read by Defense and the active effects, so it sits in ../core/gadgetState.js.
export * from "../core/gadgetState.js";
