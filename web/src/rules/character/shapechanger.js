// The Shapechanger's two forms: the full animal (which plays from the animal's stat block) and
// the hybrid, whose perk depends on the ancestral animal's kind.
import { SHAPECHANGER_ANIMALS, SHAPECHANGER_HYBRID_PERKS } from "../../data/races.js";
import { tell } from "../core/ask.js";
import { focusOf, listOf } from "../core/records.js";
import { calculateDefense } from "../core/rulesEngine.js";

export const RETURN_TO_HUMAN_FIRST = "Return to human form first.";
export const SHAPECHANGER_EFFECT_PREFIX = "Racial: Shapechanger";
export const FORM_OF_CODE = Object.freeze({ shape_animal: "animal", shape_hybrid: "hybrid" });
const DEFAULT_ANIMAL = "Bear";
const DEFAULT_GROUP = "ursid";

function effectText(entry) {
  if (typeof entry === "string") return entry;
  return String(entry?.effect ?? entry?.text ?? entry?.name ?? "");
}

function withoutFormEffects(effects) {
  return listOf(effects).filter((entry) => !effectText(entry).startsWith(SHAPECHANGER_EFFECT_PREFIX));
}

function withDefense(character) {
  return { ...character, defense: calculateDefense(character).score };
}

/** The ancestral animal and its kind: the stored ones, else the animal's own kind, else a bear. */
export function shapechangerAnimal(character) {
  const animal = character?.shapechangerAnimal || DEFAULT_ANIMAL;
  const group =
    character?.shapechangerAnimalGroup ||
    SHAPECHANGER_ANIMALS.find((entry) => entry.name === animal)?.group ||
    DEFAULT_GROUP;
  return { animal, group };
}

/** The effect text a form puts among the temporary effects. */
export function formEffectText(form, animal, group) {
  if (form === "animal") return `${SHAPECHANGER_EFFECT_PREFIX} Animal form (${animal}) — use the animal stat block.`;
  return `${SHAPECHANGER_EFFECT_PREFIX} Hybrid form (${animal}) — ${SHAPECHANGER_HYBRID_PERKS[group] ?? SHAPECHANGER_HYBRID_PERKS[DEFAULT_GROUP]}.`;
}

/** Back to human form: the conditions the form gave and its effect text are gone. */
export function endShapechangerForm(character) {
  const added = new Set(listOf(character.shapechangerAddedConditions));
  const next = {
    ...character,
    activeConditions: listOf(character.activeConditions).filter((name) => !added.has(name)),
    shapechangerAddedConditions: [],
    temporaryEffects: withoutFormEffects(character.temporaryEffects),
  };
  delete next.shapechangerForm;
  return withDefense(next);
}

/**
 * Takes the form (1 Focus), or ends it when it is the one already taken; the other form is
 * refused while one is active. Null when refused (the player is told).
 */
export function toggleShapechangerForm(character, form) {
  const current = character.shapechangerForm;
  if (current) {
    if (current === form) return endShapechangerForm(character);
    tell(RETURN_TO_HUMAN_FIRST);
    return null;
  }
  const { animal, group } = shapechangerAnimal(character);
  let conditions = listOf(character.activeConditions);
  let added = listOf(character.shapechangerAddedConditions);
  if (group === "feline" && !conditions.includes("Catvision")) {
    conditions = [...conditions, "Catvision"];
    added = [...added, "Catvision"];
  }
  return withDefense({
    ...character,
    focus: focusOf(character) - 1,
    shapechangerAnimal: animal,
    shapechangerAnimalGroup: group,
    shapechangerForm: form,
    activeConditions: conditions,
    shapechangerAddedConditions: added,
    temporaryEffects: [...withoutFormEffects(character.temporaryEffects), formEffectText(form, animal, group)],
  });
}

/** True when the hybrid form of a winged animal may still take flight. */
export function canHybridFly(character) {
  return (
    character?.shapechangerForm === "hybrid" &&
    shapechangerAnimal(character).group === "flying" &&
    !listOf(character.activeConditions).includes("Flying")
  );
}

/** The hybrid crane takes flight for 1 Focus; the flight ends with the form. */
export function hybridFly(character) {
  if (!canHybridFly(character)) return character;
  return {
    ...character,
    focus: focusOf(character) - 1,
    activeConditions: [...listOf(character.activeConditions), "Flying"],
    shapechangerAddedConditions: [...listOf(character.shapechangerAddedConditions), "Flying"],
  };
}
