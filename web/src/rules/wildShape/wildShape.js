// Wild shape: a Druid takes the form of a beast for 1 Focus and returns to its own form as its
// Movement. While transformed the form's features and texts apply, items do not, and skills
// cannot be used.
import { WILD_SHAPE_FORMS } from "../../data/wildShapeForms.js";
import { tell } from "../core/ask.js";
import { focusOf, isRecord, listOf } from "../core/records.js";
import { isWildShapeActive } from "../items/itemEffects.js";

export { wildShapeEffectTexts } from "../items/itemEffects.js";

export const TRANSFORM_COST = 1;
export const NEED_FOCUS = "You need 1 Focus to transform.";

export function wildShapeForm(id) {
  return WILD_SHAPE_FORMS.find((form) => form.id === id) ?? null;
}

/** Takes the form for 1 Focus; null (the player told) when it cannot be done. */
export function transform(character, formId, now = Date.now()) {
  const form = wildShapeForm(formId);
  if (!isRecord(character) || !form) {
    tell("Choose a form to take.");
    return null;
  }
  if (isWildShapeActive(character)) {
    tell("Revert to your own form first.");
    return null;
  }
  if (focusOf(character) < TRANSFORM_COST) {
    tell(NEED_FOCUS);
    return null;
  }
  return {
    ...character,
    focus: focusOf(character) - TRANSFORM_COST,
    wildShape: {
      isActive: true,
      formId: form.id,
      formName: form.name,
      features: [...form.features],
      effectTexts: [...form.effects],
      since: now,
    },
  };
}

/** Returns to the character's own form (as its Movement). */
export function revertWildShape(character) {
  if (!isWildShapeActive(character)) return character;
  return { ...character, wildShape: null };
}
