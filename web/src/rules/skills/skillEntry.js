// A character's skill entry made from a class table's skill template: the template's words and
// tags, where it came from, not exhausted. One builder for the default character, the creator and
// level up, so every new entry has the same members in the same order.

/** @param {object} template a skill of a class table @param {string} id @param {string} origin */
export function skillEntryFromTemplate(template, id = template.id, origin = "Class") {
  const entry = {
    id,
    name: template.name,
    className: template.className,
    description: template.description,
    typeTags: [...template.typeTags],
    origin,
    exhausted: false,
  };
  if (template.focusCost !== undefined) entry.focusCost = template.focusCost;
  return entry;
}
