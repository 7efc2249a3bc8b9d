// Meal and food records as the backend sends them, for the Home tab's screen tests.
.pragma library

// A food; `values` may hold calories, protein, carbohydrates, fats, servings, serving_size and image_url (left out
// when not given, as the backend may leave them out).
function food(id, name, group, values) {
    const record = { "id": id, "food_name": name };
    if (group !== undefined && group !== null)
        record.group_id = group;
    for (const key in values)
        record[key] = values[key];
    return record;
}

// A meal with the totals given; `imageUrls` is left out when undefined.
function meal(logDate, foods, totals, imageUrls) {
    const record = {
        "logDate": logDate,
        "totalCalories": totals[0],
        "totalProtein": totals[1],
        "totalCarbs": totals[2],
        "totalFats": totals[3],
        "food": foods
    };
    if (imageUrls !== undefined)
        record.imageUrls = imageUrls;
    return record;
}

// A meal of one food ("Apple", id 1) in its own group, logged at noon UTC.
function simple(group, totals) {
    return meal("2025-03-14T12:00:00", [food(1, "apple", group, {})], totals);
}
