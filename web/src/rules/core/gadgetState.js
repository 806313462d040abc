// The one place that reads a tinker gadget's worn/deployed state. Rules that
// depend on gadgets ask here, so the gadget rules can refine what "deployable"
// means without touching every caller.

/** The character's gadget records (always a list). */
export function characterGadgets(character) {
  return Array.isArray(character?.gadgets) ? character.gadgets.filter((g) => g && typeof g === "object") : [];
}

export function findGadget(character, gadgetId) {
  if (gadgetId === undefined || gadgetId === null || gadgetId === "") return null;
  return characterGadgets(character).find((g) => g.id === gadgetId) ?? null;
}

/** Worn unless explicitly taken off. */
export function isGadgetWorn(gadget) {
  return Boolean(gadget) && gadget.isWorn !== false;
}

/** Deployable gadgets only work while deployed (unfolded, extended). */
export function isGadgetDeployable(gadget) {
  return Boolean(gadget) && gadget.deployable === true;
}

export function isGadgetDeployed(gadget) {
  return Boolean(gadget) && gadget.deployed === true;
}

/** A gadget lends its effects when worn and, if deployable, deployed. */
export function isGadgetWorking(gadget) {
  return isGadgetWorn(gadget) && (!isGadgetDeployable(gadget) || isGadgetDeployed(gadget));
}

/** Strict form used by functions that need the gadget out and on the body right now. */
export function isGadgetWornAndDeployed(gadget) {
  return Boolean(gadget) && gadget.isWorn === true && gadget.deployed === true;
}

/**
 * Whether an item record (inventory item or equipped entry) is active as far as
 * its gadget goes: non-gadget items always are; a gadget item needs its gadget
 * to exist and to be working.
 */
export function isGadgetItemActive(character, item) {
  if (!item?.isGadget) return true;
  return isGadgetWorking(findGadget(character, item.gadgetId));
}
